// The whole game, headless: the loading scene hands over to the game scene,
// the menus lead to a level, the bot wins it with real pointer events, and
// the progress reaches "player.dat".
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "data/PlayerData.h"
#include "data/ProgressFormat.h"
#include "audio/GameSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "widgets/UIVictory.h"
#include "devtools/AutoPlayer.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Storage.h"
#include "play/PlayControl.h"
#include "push/PushAnalyticsWrapper.h"
#include "platform/system/Platform.h"
#include "platform/system/PushService.h"
#include "scenes/GameScenes.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "store/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(KINDRED_BUILD_DIR) + "/assets";

// Runs the game without a window or a sound card: null devices stand behind Media, and the tests
// move time on by calling tick. Player data goes to a temporary folder, so each test begins as a
// first start.
class FullGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GoogleTest leaves SetUp at the skip and does not enter the test body, but TearDown still
        // runs, on a setup that never happened.
        if (!fs::exists(kAssets + "/Levels") || !fs::exists(kAssets + "/Atlases/ImgBasePack.json"))
            GTEST_SKIP() << "the game's assets are not built";
        Media::setAssetsRoot(kAssets);
        Media::setRenderer(&renderer);
        Media::setAudioDevice(&audio);
        LanguageManager::OverrideDeviceLanguage("English");
        storage = std::make_unique<Storage>(Paths{dir / "config", dir / "data", kAssets});
        scenes::registerGameScenes(engine, {});
        engine.loadScene("Loading");
    }
    void TearDown() override {
        push::PushService::shutdown();
        // Media keeps plain pointers to members of this fixture, so they are withdrawn before the
        // members are destroyed.
        Media::setRenderer(nullptr);
        Media::setAudioDevice(nullptr);
        LanguageManager::resetSources();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(1 / 60.f);
    }
    // Tests done before each tick and once more after the last, so a condition met on the final
    // frame counts and one already met costs no frame. Because done may run again after returning
    // true, it must not change anything.
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) engine.tick(1 / 60.f);
        return done();
    }
    // A bot on its own object, playing `levels` levels through the game's controllers.
    AutoPlayer& startBot(int levels) {
        AutoPlayer& bot = GameObject::create("Bot").addComponent<AutoPlayer>();
        bot.levels = levels;
        // 0.05 seconds is about three frames of 1/60 second.
        bot.pause = 0.05f;
        // GameControl::me is read here without a check, so call this after waiting until the game
        // has loaded.
        bot.viewsControl = GameControl::me->viewsControl;
        bot.playControl = GameControl::me->playControl;
        return bot;
    }

    // Members are destroyed in reverse order: the storage and the engine go before the devices,
    // and the folder that holds the player's files goes last.
    TempDir dir;
    NullRenderer renderer;
    NullAudioDevice audio;
    Engine engine;
    std::unique_ptr<Storage> storage;
};

}  // namespace

TEST_F(FullGameTest, StartsOnTheMainMenuWithEveryPackLoaded) {
    LogCapture cap;
    // GameControl::me is null until the game scene has been built; 120 frames allow two seconds of
    // game time.
    ASSERT_TRUE(runUntil([] { return GameControl::me && GameControl::me->levelsLoaded; }, 120));
    frames(5);
    EXPECT_EQ(engine.sceneName(), "FullGameStd");
    GameControl& game = *GameControl::me;
    EXPECT_GE(game.levelsLoader->LevelPacks.size(), 5u);
    EXPECT_EQ(game.viewsControl->currentView, GameView::MainMenu);
    EXPECT_TRUE(game.viewsControl->ViewRoot(0).activeInHierarchy());
    for (int v = 1; v < 7; ++v) EXPECT_FALSE(game.viewsControl->ViewRoot(v).activeInHierarchy()) << v;
    EXPECT_EQ(cap.errorCount(), 0) << (cap.texts().empty() ? "" : cap.texts().back());
}

namespace {

class CountingAudio : public NullAudioDevice {
public:
    AudioClipPtr loadClip(const std::string& path) override {
        ++loads;
        return NullAudioDevice::loadClip(path);
    }
    int loads = 0;
};

}  // namespace

// The loading screen's wait reads the sounds, so that the frame that builds
// the game does not; a later build of the game reads its own.
TEST_F(FullGameTest, TheSoundsAreReadDuringTheLoadingWaitAndOnlyThen) {
    using Varnox::Utils::GameSounds;
    CountingAudio counting;
    Media::setAudioDevice(&counting);
    // Too few frames to leave the loading scene, yet enough for its wait to have read the sounds.
    frames(9);
    EXPECT_EQ(engine.sceneName(), "Loading");
    const int read = GameSounds::kEffectCount + int(GameSounds::kTrackPaths.size());
    EXPECT_EQ(counting.loads, read);
    ASSERT_TRUE(runUntil([] { return GameControl::me && GameControl::me->levelsLoaded; }, 120));
    EXPECT_EQ(counting.loads, read) << "the game scene takes what the wait read";
    for (int e = 0; e < GameSounds::kEffectCount; ++e) EXPECT_TRUE(GameSounds::Get(GameSounds::Effect(e))) << e;
    auto* music = engine.findObjectOfType<Varnox::Utils::MusicPlayer>();
    ASSERT_TRUE(music);
    ASSERT_EQ(music->sounds.size(), GameSounds::kTrackPaths.size());
    for (const auto& track : music->sounds) EXPECT_TRUE(track);

    // Loading the game scene directly skips the loading wait, so this build must read the full set
    // again, doubling the count.
    engine.loadScene("FullGameStd");
    frames(2);
    EXPECT_EQ(counting.loads, 2 * read);
    Media::setAudioDevice(&audio);
}

// The frames that build the game scene and start it each change preferences
// on a first start; the disk is written once, after both.
TEST_F(FullGameTest, AFirstStartWritesThePreferencesOnceAfterTheLoadingWait) {
    PreferenceStore& prefs = storage->prefs();
    // Stands in for the main loop. setupPending is asked on both sides of the tick because a tick
    // can finish or start the setup, and endFrame is told of either.
    auto frame = [&] {
        bool settingUp = engine.setupPending();
        engine.tick(1 / 60.f);
        prefs.endFrame(settingUp || engine.setupPending());
    };
    long long before = 0;
    for (int i = 0; i < 120 && engine.sceneName() == "Loading"; ++i) {
        // Taken anew before each frame, so it ends as the count just before the frame that left
        // the loading scene, and a write in that frame is part of the difference.
        before = prefs.writes();
        frame();
    }
    ASSERT_EQ(engine.sceneName(), "FullGameStd");
    for (int i = 0; i < 120 && !(GameControl::me && GameControl::me->levelsLoaded); ++i) frame();
    ASSERT_TRUE(GameControl::me && GameControl::me->levelsLoaded);
    // Leaves time for a delayed write to happen and for an unwanted second one to show.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(prefs.writes() - before, 1);
    EXPECT_FALSE(prefs.hasPendingChanges());
}

// A browser page cannot close itself: no Quit button, and the back key on
// the main menu asks nothing.
TEST_F(FullGameTest, WhereTheGameCannotQuitTheMenuOffersNoWayToQuit) {
    for (bool canQuit : {true, false}) {
        SCOPED_TRACE(canQuit);
        // Set before the scene is loaded, because the menu is built with or without its Quit
        // button.
        platform::setCanQuit(canQuit);
        engine.loadScene("Loading");
        // One frame lets the loading scene replace the game from the first round; otherwise the
        // wait below could be satisfied by that old game.
        frames(1);
        ASSERT_TRUE(runUntil(
            [&] { return engine.sceneName() == "FullGameStd" && GameControl::me && GameControl::me->levelsLoaded; },
            120));
        frames(2);
        ViewsControl& views = *GameControl::me->viewsControl;
        EXPECT_EQ(views.ViewRoot(0).findChild("Quit") != nullptr, canQuit);
        engine.input().push(KeyEvent{Key::Escape, true});
        engine.input().push(KeyEvent{Key::Escape, false});
        frames(2);
        EXPECT_EQ(views.currentView, canQuit ? GameView::AreYouSure : GameView::MainMenu);
    }
    // The setting is global, so it goes back to the platform's own value for the tests that
    // follow.
    platform::setCanQuit(!platform::kBrowser);
}

TEST_F(FullGameTest, TheBotWinsALevelAndTheProgressIsSaved) {
    LogCapture cap;
    ASSERT_TRUE(runUntil([] { return GameControl::me && GameControl::me->levelsLoaded; }, 120));
    AutoPlayer& bot = startBot(2);
    // 14400 frames are four minutes of game time. A quit request ends the wait early, and the next
    // check then reports the missing wins.
    ASSERT_TRUE(runUntil([&] { return bot.won >= 2 || engine.quitRequested(); }, 60 * 240));
    EXPECT_EQ(bot.won, 2);
    LevelPack& first = GameControl::me->levelsLoader->LevelPacks.at(0);
    EXPECT_EQ(first.no_levelsUnlocked, 3);
    // Read back from disk, because the count in memory would be right even if nothing had been
    // saved.
    engine::JsonNode saved = readProgressFile(PlayerData::FilePath());
    EXPECT_EQ(saved["playerdata"]["levelpacks"][0]["no_levelsUnlocked"].asInt(), 3);
    EXPECT_EQ(cap.errorCount(), 0) << (cap.texts().empty() ? "" : cap.texts().back());
}

TEST_F(FullGameTest, TheBotPassesOverAPackWithTheLowestCountAFileCanHold) {
    ASSERT_TRUE(runUntil([] { return GameControl::me && GameControl::me->levelsLoaded; }, 120));
    LevelPack& first = GameControl::me->levelsLoader->LevelPacks.at(0);
    // Negating this value or subtracting from it would overflow an int, so code that compares the
    // count has to do without either.
    first.no_levelsUnlocked = std::numeric_limits<int>::min();
    AutoPlayer& bot = startBot(1);
    ASSERT_TRUE(runUntil([&] { return bot.won >= 1 || engine.quitRequested(); }, 60 * 240));
    EXPECT_EQ(bot.won, 1);
    EXPECT_EQ(GameControl::me->viewsControl->packnum, 1) << "no level of the first pack is open";
    EXPECT_EQ(first.no_levelsUnlocked, std::numeric_limits<int>::min());
}

TEST_F(FullGameTest, TheBoardPlaysTheBoardTrackAndLeavingItTheMenuTrack) {
    ASSERT_TRUE(runUntil([] { return GameControl::me && GameControl::me->levelsLoaded; }, 120));
    auto* sound = Varnox::Utils::SoundManager::Instance();
    auto* music = Varnox::Utils::MusicPlayer::Instance.get();
    ASSERT_TRUE(sound && music && music->sounds.size() >= 2);
    // Looks the clip up at each call, as the track changes while the test runs; gives null while
    // there is no background source.
    auto playing = [&] { return sound->BackgroundMusic ? sound->BackgroundMusic->clip : nullptr; };
    EXPECT_EQ(playing(), music->sounds[0]->clip);

    AutoPlayer& bot = startBot(1);
    ASSERT_TRUE(runUntil([&] { return GameControl::me->viewsControl->currentView == GameView::PlayGame; }, 600));
    frames(2);
    EXPECT_EQ(playing(), music->sounds[1]->clip) << "a level plays the board track";
    ASSERT_TRUE(runUntil([&] { return bot.won >= 1; }, 60 * 60));
    // Removed so that from here on the test alone drives the menus.
    bot.gameObject().destroy();
    // The victory panel's back button leads to the level screen with the menu track.
    GameObject* back = GameControl::me->playControl->victoryMenu->gameObject().findChild("Back");
    ASSERT_NE(back, nullptr);
    back->getComponent<Button>()->press();
    frames(2);
    EXPECT_EQ(GameControl::me->viewsControl->currentView, GameView::LevelSelect);
    EXPECT_EQ(playing(), music->sounds[0]->clip);
}
