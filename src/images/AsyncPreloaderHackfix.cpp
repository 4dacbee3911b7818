#include "images/AsyncPreloaderHackfix.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/media/Media.h"

engine::Ref<AsyncPreloaderHackfix> AsyncPreloaderHackfix::instance;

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
    std::shared_ptr<engine::AtlasLoadOperation> request = engine::Media::loadAtlasAsync(path);
    atlas = request->result();
    co_await engine::NextFrame{};
}

void AsyncPreloaderHackfix::grabSprites(std::vector<engine::SpritePtr>& x) const {
    if (!atlas) throw std::logic_error("AsyncPreloaderHackfix: the atlas \"" + path + "\" is not loaded");
    const std::vector<engine::SpritePtr>& sprites = atlas->sprites();
    std::copy_n(sprites.begin(), std::min(x.size(), sprites.size()), x.begin());
}
