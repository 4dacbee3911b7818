// The preloader's prefetch: a read started before the preloader exists is
// finished into an atlas in a later frame, and the preloader takes it over
// instead of reading the files again, but only for the same files.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "data/TestStorage.h"
#include "images/AsyncPreloaderHackfix.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"

namespace {

// Counts the pictures it is asked to make from files.
class CountingRenderer : public engine::NullRenderer {
public:
    engine::TexturePtr loadTexture(const std::string& pngPath) override {
        // Counted before the call is passed on, so a load that yields no texture counts too.
        ++loads;
        return NullRenderer::loadTexture(pngPath);
    }
    int loads = 0;
};

std::string pngHeader(int w, int h) {
    // The explicit lengths matter here and below: without them a string built from a literal would
    // stop at its first zero byte.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    out += std::string("\0\0\0\x0dIHDR", 8);
    // PNG numbers are big-endian, so the highest byte goes first: 100 becomes 0, 0, 0, 100.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
    out += std::string(5, '\0');
    return out;
}

class PrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Media::setRenderer(&renderer);
        engine::Media::setAssetsRoot(storage.assetsDir());
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so Media lets go of the
        // renderer while it still exists.
        engine::Media::setRenderer(nullptr);
        engine::Media::setAssetsRoot("assets");
        engine::Log::setEcho(true);
    }
    // The name goes only into the JSON, while the path stays the same, so two storages can hold
    // different atlases under one path and a test can tell which was read.
    void atlas(const TestStorage& where, const std::string& name) {
        where.asset("Atlases/Tiny.png", pngHeader(100, 100));
        where.asset("Atlases/Tiny.json", R"({"name": ")" + name + R"(", "sprites": [
            {"name": "apple", "x": 0, "y": 0, "w": 100, "h": 100}]})");
    }
    // Frames, as the loading screen runs them, until `done` or `limit` passes.
    bool framesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        auto until = std::chrono::steady_clock::now() + limit;
        // The condition is asked first, so one that already holds runs no frame.
        while (!done() && std::chrono::steady_clock::now() < until) {
            engine.tick(1 / 60.f);
            // The pause gives a read that goes on beside the frames real time to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    AsyncPreloaderHackfix& preloader() {
        auto& p = engine::GameObject::create("Preloader").addComponent<AsyncPreloaderHackfix>();
        // Set before the first tick, after which the tests expect the atlas to be there.
        p.path = "Atlases/Tiny";
        return p;
    }

    TestStorage storage;
    engine::Engine engine;
    CountingRenderer renderer;
};

}  // namespace

TEST_F(PrefetchTest, TheAtlasIsMadeInAFrameAndThePreloaderTakesIt) {
    atlas(storage, "Tiny");
    AsyncPreloaderHackfix::Prefetch("Atlases/Tiny");
    AsyncPreloaderHackfix::Prefetch("Atlases/Tiny");
    ASSERT_TRUE(framesUntil([&] { return renderer.loads > 0; })) << "no frame made the prefetched atlas";
    // This condition never holds, so frames run for the full 50 ms and a repeated read would have
    // time to show in the count.
    framesUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(renderer.loads, 1) << "a second prefetch of the same atlas reads nothing more";

    AsyncPreloaderHackfix& p = preloader();
    engine.tick(1 / 60.f);
    ASSERT_TRUE(p.atlas);
    EXPECT_EQ(p.atlas->name(), "Tiny");
    EXPECT_EQ(renderer.loads, 1) << "the preloader took the prefetched atlas";
}

TEST_F(PrefetchTest, AReadOfOtherFilesIsNotTaken) {
    atlas(storage, "Tiny");
    AsyncPreloaderHackfix::Prefetch("Atlases/Tiny");
    TestStorage other;
    atlas(other, "Other");
    // The prefetch was started under the first root. Under the new root the same relative path
    // means other files, so the preloader has to read those and show the name "Other".
    engine::Media::setAssetsRoot(other.assetsDir());
    AsyncPreloaderHackfix& p = preloader();
    engine.tick(1 / 60.f);
    ASSERT_TRUE(p.atlas);
    EXPECT_EQ(p.atlas->name(), "Other");
}
