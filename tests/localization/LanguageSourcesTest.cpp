// The language manager over the game's storage (packaged tables, preferences):
// the game's own files load, a choice persists into the next run, and
// `--lang NAME` stands in for the device's language.
#include "localization/LanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/Storage.h"
#include "store/TempDir.h"

namespace {

const std::string kAssets = std::string(KINDRED_BUILD_DIR) + "/assets";

// Creates a manager like the test world does, but leaves LanguageManager's sources alone, so texts
// and preferences come from the engine's storage. The field is set inside the callback, before the
// manager's creation step.
LanguageManager& createManager(bool useDeviceLanguage) {
    LanguageManager* made = nullptr;
    engine::Engine::current().buildScene([&] {
        made = &engine::GameObject::create("LanguageManager").addComponent<LanguageManager>();
        made->useDeviceLanguage = useDeviceLanguage;
    });
    return *made;
}

class LanguageSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Languages/values_de.txt")) GTEST_SKIP() << "assets not built";
    }
    // Drops a device language set by OverrideDeviceLanguage, so that it cannot reach the next
    // test.
    void TearDown() override { LanguageManager::resetSources(); }
    // The first two paths share one temporary directory that lasts for the whole test, so a second
    // Storage opened in the same test finds what the first one stored.
    engine::Paths paths() const { return {dir.path(), dir.path(), kAssets}; }
    TempDir dir;
};

}  // namespace

TEST_F(LanguageSourcesTest, ChoiceIsStoredAndWinsAtTheNextStart) {
    {
        // The inner block is the first run of the game. Leaving it destroys the storage and then
        // the engine before the second pair is built on the same directory.
        engine::Engine engine;
        engine::Storage storage(paths());
        LanguageManager& m = createManager(false);
        EXPECT_EQ(m.Get("varnox"), "Odd ones out");
        m.SetLanguage("German");
        LanguageManager::StoreLanguage("German");
        EXPECT_EQ(m.Get("varnox"), "Außenseiter");
    }
    engine::Engine engine;
    engine::Storage storage(paths());
    // French is what the second manager would pick without a stored name, so "German" below can
    // only come from the preference.
    LanguageManager::OverrideDeviceLanguage("French");
    LanguageManager& m = createManager(true);
    EXPECT_EQ(m.language, "German");
    EXPECT_EQ(m.Get("varnox"), "Außenseiter");
}

TEST_F(LanguageSourcesTest, LangOptionActsAsTheDeviceLanguage) {
    engine::Engine engine;
    engine::Storage storage(paths());
    LanguageManager::OverrideDeviceLanguage("Italian");
    LanguageManager& m = createManager(true);
    EXPECT_EQ(m.language, "Italian");
    EXPECT_EQ(m.languageTag, "_it");
    EXPECT_FALSE(engine::Prefs().hasKey(LanguageManager::kLanguageKey)) << "start-up stores nothing";
}
