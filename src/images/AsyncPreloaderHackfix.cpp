#include "images/AsyncPreloaderHackfix.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"

engine::Ref<AsyncPreloaderHackfix> AsyncPreloaderHackfix::instance;

namespace {

// Keyed by the file it reads, not the packaged path, so that a read under
// one assets folder is never taken for another.
struct PrefetchSlot {
    std::string file;
    std::shared_ptr<engine::AtlasLoadOperation> request;
};

PrefetchSlot& prefetchSlot() {
    static PrefetchSlot slot;
    return slot;
}

std::shared_ptr<engine::AtlasLoadOperation> takePrefetched(const std::string& path) {
    PrefetchSlot& slot = prefetchSlot();
    std::string file = engine::Media::packagedFile(path + ".png");
    if (!slot.request || file.empty() || slot.file != file) return nullptr;
    slot.file.clear();
    return std::move(slot.request);
}

}  // namespace

void AsyncPreloaderHackfix::Prefetch(const std::string& path) {
    PrefetchSlot& slot = prefetchSlot();
    std::string file = engine::Media::packagedFile(path + ".png");
    if (file.empty() || (slot.request && slot.file == file)) return;
    slot.file = file;
    slot.request = engine::Media::loadAtlasAsync(path);
    if (!engine::Engine::exists()) return;
    // Taking the result is main-thread work (the sprites, and the texture of
    // an atlas that is one page): once the read is done it happens in
    // whatever frame comes next, while the loading screen still waits,
    // rather than in the preload.
    engine::Engine& engine = engine::Engine::current();
    auto id = std::make_shared<int>(0);
    *id = engine.addSystem(
        engine::Engine::Phase::Late,
        [&engine, id, request = std::weak_ptr(slot.request)] {
            std::shared_ptr<engine::AtlasLoadOperation> pending = request.lock();
            if (pending && !pending->isDone()) return;
            if (pending) pending->result();
            engine.removeSystem(*id);
        },
        // Asked every frame while the read lasts (a few milliseconds, inside the loading wait).
        [] { return 0.0; });
}

void AsyncPreloaderHackfix::awake() {
    if (!instance) instance = this;
    if (instance.get() != this) {
        gameObject().destroy();
        return;
    }
    gameObject().dontDestroyOnLoad();
}

void AsyncPreloaderHackfix::start() { LoadSprites(); }

void AsyncPreloaderHackfix::LoadSprites() {
    engine::Log::warning("STOPWATCHMESSAGE2: Started PRELOADING");
    startRoutine(Preload());
}

engine::Routine AsyncPreloaderHackfix::Preload() {
    std::shared_ptr<engine::AtlasLoadOperation> request = takePrefetched(path);
    if (!request) request = engine::Media::loadAtlasAsync(path);
    atlas = request->result();
    co_await engine::NextFrame{};
}

void AsyncPreloaderHackfix::grabSprites(std::vector<engine::SpritePtr>& x) const {
    if (!atlas) throw std::logic_error("AsyncPreloaderHackfix: the atlas \"" + path + "\" is not loaded");
    const std::vector<engine::SpritePtr>& sprites = atlas->sprites();
    std::copy_n(sprites.begin(), std::min(x.size(), sprites.size()), x.begin());
}
