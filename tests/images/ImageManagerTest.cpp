// The sprite registry: lookup by exact name, the random draw, the preloaded
// base atlas and the index that fills the registry.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/TestStorage.h"
#include "images/AsyncPreloaderHackfix.h"
#include "images/AtlasIndex.h"
#include "images/ImageManager.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/media/Media.h"
#include "platform/ui/Image.h"

using engine::SpritePtr;

namespace {

// Only the name is set, which is what the tests compare.
SpritePtr sprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

// The header of a PNG of that size: all the null renderer reads.
std::string pngHeader(int w, int h) {
    // The length is given because a literal with zero bytes in it, such as the one on the next
    // line, would otherwise be cut short.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    out += std::string("\0\0\0\x0dIHDR", 8);
    // Width, then height, each as four bytes with the highest first: 300 becomes 0, 0, 1, 44.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
    out += std::string(5, '\0');
    return out;
}

}  // namespace

class ImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Media::setRenderer(&renderer);
        engine::Media::setAssetsRoot(storage.assetsDir());
        // No frame runs in SetUp, so the preloader has not loaded anything yet: a test either sets
        // its atlas through baseAtlas() or sets a path and ticks.
        preloader = &engine::GameObject::create("Preloader").addComponent<AsyncPreloaderHackfix>();
        manager = &engine::GameObject::create("Images").addComponent<ImageManager>();
    }
    void TearDown() override {
        engine::Media::setRenderer(nullptr);
        engine::Media::setAssetsRoot("assets");
        // The scripted numbers are shared by the whole process, so any left over would feed the
        // draws of the next test.
        engine::Random::clearScript();
        engine::Log::setEcho(true);
    }

    // The base atlas as if preloaded, holding sprites of these names, and
    // the registry's entries (name, index) into it.
    void baseAtlas(const std::vector<std::string>& spriteNames,
                   const std::vector<std::pair<std::string, int>>& entries) {
        std::vector<SpritePtr> sprites;
        for (const std::string& n : spriteNames) sprites.push_back(sprite(n));
        // The atlas is handed straight to the preloader, so these tests need neither files nor a
        // tick.
        preloader->atlas = std::make_shared<engine::SpriteAtlas>("ImgBasePack", 128, sprites);
        auto atlas = std::make_shared<AtlasLoader>("Atlases/ImgBasePack", "ImgBasePack");
        // One empty slot for each sprite of the atlas: with a single sprite, index 0 is valid and
        // index 1 is already past the end.
        atlas->sprites.resize(sprites.size());
        manager->AtlasLoaders.push_back(atlas);
        // All entries share the one loader and differ only in name and index.
        for (const auto& [name, index] : entries) manager->SpriteLoaders.emplace_back(name, atlas, index);
    }
    // A null sprite gets a printable name, so hits and misses can stand in the same table of
    // expected strings.
    std::string nameOf(const SpritePtr& s) { return s ? s->name : "(none)"; }

    TestStorage storage;
    engine::Engine engine;
    engine::NullRenderer renderer;
    AsyncPreloaderHackfix* preloader = nullptr;
    ImageManager* manager = nullptr;
};

TEST_F(ImageManagerTest, LookupIsExactAndTheFirstEntryOfANameWins) {
    // Two entries are called "apple", with indexes 1 and 2; the lookup has to give s1, the earlier
    // one. Neither case, spaces nor a file extension is adjusted, so "pear" does not find
    // "pear.png".
    baseAtlas({"s0", "s1", "s2", "s3"}, {{"Apple", 0}, {"apple", 1}, {"apple", 2}, {"pear.png", 3}});
    const std::pair<std::string, std::string> cases[] = {
        {"apple", "s1"},    {"Apple", "s0"},    {"APPLE", "(none)"}, {" apple", "(none)"},
        {"pear", "(none)"}, {"pear.png", "s3"}, {"", "(none)"},
    };
    for (const auto& [asked, expected] : cases) EXPECT_EQ(nameOf(manager->GetSpriteByName(asked)), expected) << asked;
}

TEST_F(ImageManagerTest, AnEmptyRegistryHasNoSprite) {
    EXPECT_EQ(manager->GetSpriteByName("apple"), nullptr);
    EXPECT_EQ(manager->GetRandomSprite(), nullptr);
}

TEST_F(ImageManagerTest, TheRandomDrawNeverTakesTheLastEntry) {
    baseAtlas({"a", "b", "c"}, {{"a", 0}});
    EXPECT_EQ(nameOf(manager->GetRandomSprite()), "a");  // alone, it is drawn
    manager->SpriteLoaders.emplace_back("b", manager->AtlasLoaders[0], 1);
    // With two entries the draw has only the first to choose from, so every one of the twenty
    // draws gives "a".
    for (int i = 0; i < 20; ++i) EXPECT_EQ(nameOf(manager->GetRandomSprite()), "a");
    manager->SpriteLoaders.emplace_back("c", manager->AtlasLoaders[0], 2);
    // The fixed seed makes the draws repeatable. With three entries, 200 draws must reach both "a"
    // and "b" and never "c".
    engine::Random::seed(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(nameOf(manager->GetRandomSprite()));
    EXPECT_EQ(drawn, (std::set<std::string>{"a", "b"}));
}

TEST_F(ImageManagerTest, LookupsThatCannotSucceedThrow) {
    // The atlas holds one sprite, so index 1 is just past its end and -1 just before its start.
    baseAtlas({"a"}, {{"a", 0}, {"beyond", 1}, {"negative", -1}});
    EXPECT_THROW(manager->GetSpriteByName("beyond"), std::out_of_range);
    EXPECT_THROW(manager->GetSpriteByName("negative"), std::out_of_range);
    preloader->atlas = nullptr;  // before the preload
    // Index 0 of "a" is valid, so what fails here is the absent atlas. std::out_of_range derives
    // from std::logic_error and would satisfy this check as well.
    EXPECT_THROW(manager->GetSpriteByName("a"), std::logic_error);
    // Now the preloader itself goes, not only its atlas, and the lookup must report that with the
    // same kind of exception.
    preloader->gameObject().destroy();
    EXPECT_THROW(manager->GetSpriteByName("a"), std::logic_error);
}

TEST_F(ImageManagerTest, EntriesOrderByName) {
    // Comparing needs no atlas, so the loaders may be null. The index plays no part either:
    // "apple" with index 0 equals "apple" with index 5.
    SpriteLoader a("apple", nullptr, 0), b("banana", nullptr, 1), A("Apple", nullptr, 2);
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_GT(b.CompareTo(a), 0);
    EXPECT_EQ(a.CompareTo(SpriteLoader("apple", nullptr, 5)), 0);
    EXPECT_LT(A.CompareTo(a), 0);  // byte order: capitals first
}

TEST_F(ImageManagerTest, TestAtlasScattersAtLeastOneSprite) {
    baseAtlas({"a", "b"}, {{"a", 0}, {"b", 1}});
    // bound 2, then per pass: the entry, x, y; then the bound again.
    engine::Random::script({2, 0, 3, 4, 2, 0, 5, 6, 1});
    // The bound is drawn anew after each pass. After one pass the 2 allows another; after two
    // passes the 1 ends the loop, so the nine scripted numbers make exactly two images, at (3, 4)
    // and (5, 6).
    manager->TestAtlas();
    std::vector<engine::Image*> images = engine.findObjectsOfType<engine::Image>();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(nameOf(images[0]->sprite), "a");
    EXPECT_FLOAT_EQ(images[0]->gameObject().worldPosition().x, 3);
    EXPECT_FLOAT_EQ(images[0]->gameObject().worldPosition().y, 4);
    EXPECT_FLOAT_EQ(images[1]->gameObject().worldPosition().x, 5);
    EXPECT_FLOAT_EQ(images[1]->gameObject().worldPosition().y, 6);
}

class PreloaderTest : public ImageManagerTest {
protected:
    // A packaged atlas of three sprites at "Atlases/Tiny".
    void tinyAtlas() {
        // The picture is 300 by 100 so that the three regions of 100 by 100, side by side, lie
        // inside it.
        storage.asset("Atlases/Tiny.png", pngHeader(300, 100));
        storage.asset("Atlases/Tiny.json", R"({"name": "ImgBasePack", "cell": 100, "sprites": [
            {"name": "apple", "x": 0, "y": 0, "w": 100, "h": 100},
            {"name": "pear", "x": 100, "y": 0, "w": 100, "h": 100},
            {"name": "plum", "x": 200, "y": 0, "w": 100, "h": 100}]})");
    }
};

TEST_F(PreloaderTest, ThePreloadedAtlasServesTheRegistryFilledFromItsIndex) {
    tinyAtlas();
    engine::LogCapture log;
    preloader->path = "Atlases/Tiny";
    // Registering comes before the first tick, so it has to work from the index alone, without a
    // preloaded atlas.
    ASSERT_TRUE(RegisterAtlasSprites(*manager, "Atlases/Tiny"));
    ASSERT_EQ(manager->SpriteLoaders.size(), 3u);
    EXPECT_EQ(manager->SpriteLoaders[2].name, "plum");
    // The index is the position in the JSON list counted from zero, so the third sprite has 2.
    EXPECT_EQ(manager->SpriteLoaders[2].indexInAtlas, 2);
    EXPECT_EQ(manager->AtlasLoaders.size(), 1u);
    // The name comes from the index file; the path ends in "Tiny".
    EXPECT_EQ(manager->AtlasLoaders[0]->name, "ImgBasePack");

    engine.tick(1 / 60.f);
    EXPECT_EQ(log.count("STOPWATCHMESSAGE2: Started PRELOADING"), 1);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    ASSERT_TRUE(preloader->atlas);
    SpritePtr pear = manager->GetSpriteByName("pear");
    ASSERT_TRUE(pear);
    EXPECT_EQ(pear->name, "pear");
    EXPECT_EQ(pear->region, (engine::PixelRect{100, 0, 100, 100}));
    EXPECT_EQ(manager->GetSpriteByName("pear"), pear);  // served from memory, same sprite
}

TEST_F(PreloaderTest, OnePreloaderLivesThroughSceneLoads) {
    // The reference turns false once its object is destroyed, which is how the test sees that the
    // newer preloader was removed and the first one stayed.
    engine::Ref<engine::GameObject> second;
    engine.registerScene("Next", [&] {
        second = &engine::GameObject::create("Preloader2");
        second->addComponent<AsyncPreloaderHackfix>();
    });
    engine.loadScene("Next");
    EXPECT_FALSE(second);
    EXPECT_EQ(AsyncPreloaderHackfix::instance.get(), preloader);
    EXPECT_TRUE(preloader->alive());
}

TEST_F(PreloaderTest, APathWithoutAnAtlasLeavesNone) {
    preloader->path = "Atlases/Missing";
    // A missing atlas must not throw out of the frame; the exception comes later, when sprites are
    // asked for.
    engine.tick(1 / 60.f);
    EXPECT_FALSE(preloader->atlas);
    std::vector<SpritePtr> x(2);
    EXPECT_THROW(preloader->grabSprites(x), std::logic_error);
}

TEST_F(PreloaderTest, GrabFillsUpToTheLengthOfTheArray) {
    tinyAtlas();
    preloader->path = "Atlases/Tiny";
    engine.tick(1 / 60.f);
    std::vector<SpritePtr> two(2), four(4);
    // The length of the array sets the limit: two slots take apple and pear. Four slots take all
    // three sprites, and the last one stays null.
    preloader->grabSprites(two);
    preloader->grabSprites(four);
    EXPECT_EQ(nameOf(two[1]), "pear");
    EXPECT_EQ(nameOf(four[2]), "plum");
    EXPECT_EQ(four[3], nullptr);
}

TEST_F(PreloaderTest, OtherAtlasesLoadAnewAtEveryCall) {
    tinyAtlas();
    AtlasLoader other("Atlases/Tiny", "Tiny");
    std::vector<SpritePtr> first = other.Load();
    std::vector<SpritePtr> again = other.Load();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1]->name, "pear");
    // Shared pointers compare by address, so this shows two separate sprite objects for the same
    // picture.
    EXPECT_NE(first[1], again[1]);
}

TEST_F(PreloaderTest, AMissingOrDamagedIndexLeavesTheRegistryAlone) {
    // Together with the path that has no file, these cover text that is not valid JSON and valid
    // JSON without a sprite list.
    storage.asset("Atlases/Bad.json", "{");
    storage.asset("Atlases/NoList.json", R"({"name": "x"})");
    for (const char* path : {"Atlases/None", "Atlases/Bad", "Atlases/NoList"}) {
        // A new capture for each path, so that one error is counted per failure rather than in
        // total.
        engine::LogCapture log;
        EXPECT_FALSE(RegisterAtlasSprites(*manager, path)) << path;
        EXPECT_EQ(log.errorCount(), 1) << path;
    }
    // Checked after all three failures: none may leave a loader or an entry behind.
    EXPECT_TRUE(manager->SpriteLoaders.empty());
    EXPECT_TRUE(manager->AtlasLoaders.empty());
}
