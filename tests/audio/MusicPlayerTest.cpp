// The music player (the newest one wins, it starts the menu track) and the
// game's sound effects played through the sound manager.
#include "audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/GameSounds.h"
#include "audio/SoundTestWorld.h"
#include "platform/core/Log.h"

using engine::NullAudioDevice;
using Varnox::Utils::GameSounds;
using Varnox::Utils::MusicPlayer;
using Varnox::Utils::Sound;
using Varnox::Utils::SoundManager;
using Varnox::Utils::SoundPtr;

namespace {

// Builds a sound from a named clip of the null device, so a test needs no audio file and can
// recognise by name what was played.
SoundPtr sound(const std::string& name, float seconds) {
    return std::make_shared<Sound>(Sound{NullAudioDevice::makeClip(name, seconds)});
}

// Gives each test its own world with a null audio device and keeps expected log messages off the
// output.
class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override {
        // The effects are held statically, so one set here would otherwise still be playable in
        // the next test.
        GameSounds::Clear();
        engine::Log::setEcho(true);
    }
    // Takes the tracks in index order, menu first and board second. They are assigned while the
    // scene is built, before the tick in which the player starts its music.
    MusicPlayer& createPlayer(std::vector<SoundPtr> sounds) {
        MusicPlayer* made = nullptr;
        world.engine.buildScene([&] {
            made = &engine::GameObject::create("MusicPlayer").addComponent<MusicPlayer>();
            made->sounds = std::move(sounds);
        });
        return *made;
    }
    SoundTestWorld world;
};

}  // namespace

TEST_F(MusicPlayerTest, NewestPlayerWinsAndStartsTheMenuTrack) {
    SoundManager& manager = world.createManager();
    MusicPlayer& older = createPlayer({sound("old-menu", 60), sound("old-board", 60)});
    MusicPlayer& newer = createPlayer({sound("menu", 60), sound("board", 60)});
    // Checked before any tick: creating the newer player is enough to remove the older one.
    EXPECT_FALSE(older.alive());
    EXPECT_EQ(MusicPlayer::Instance.get(), &newer);

    world.engine.tick(0.016f);
    // Exactly one play shows that the replaced player did not start its own menu track as well.
    ASSERT_EQ(world.audio.plays().size(), 1u);
    EXPECT_EQ(world.audio.plays()[0].clip, "menu");
    EXPECT_EQ(world.countObjects("Music"), 1);
    EXPECT_TRUE(manager.BackgroundMusic->isPlaying());
}

TEST_F(MusicPlayerTest, MissingMenuTrackIsLogged) {
    world.createManager();
    createPlayer({nullptr, sound("board", 60)});
    // Capture begins after the setup and before the tick, so the count covers just the attempt to
    // start the empty menu entry.
    engine::LogCapture log;
    world.engine.tick(0.016f);
    EXPECT_EQ(log.count("No AudioClip, Sir!: SoundManager.PlayBackgroundMusic"), 1);
    EXPECT_TRUE(world.audio.plays().empty());
}

TEST_F(MusicPlayerTest, EffectsFollowTheSoundSwitch) {
    SoundManager& manager = world.createManager();
    GameSounds::Set(GameSounds::Swap, sound("swap", 0.5f));
    EXPECT_FALSE(GameSounds::Play(GameSounds::Tap)) << "an effect that was not loaded plays nothing";

    auto played = GameSounds::Play(GameSounds::Swap);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->gameObject().name(), "TempAudio");
    EXPECT_EQ(world.audio.plays().back().clip, "swap");

    manager.SfxOn(false);
    EXPECT_FALSE(GameSounds::Play(GameSounds::Swap));
    // Still the one play from before the switch: neither the unloaded tap nor the muted swap
    // reached the device.
    EXPECT_EQ(world.audio.plays().size(), 1u);
}

TEST_F(MusicPlayerTest, LoadsTheGamesClipsFromThePackagedAudioFolder) {
    // The assets root is shared by the whole process, so it is saved here and put back at the end.
    const std::string previousRoot = engine::Media::assetsRoot();
    world.dir.write("assets/Audio/tap.wav", "not really a wave file");
    world.dir.write("assets/Audio/won.wav", "not really a wave file");
    world.dir.write("assets/Audio/board.wav", "not really a wave file");
    engine::Media::setAssetsRoot(world.dir / "assets");
    engine::LogCapture log;

    // Tap and won make two; board is a track and is not counted. The files hold plain text, so
    // loading succeeds here without valid wave data.
    EXPECT_EQ(GameSounds::LoadEffects(), 2);
    EXPECT_TRUE(GameSounds::Get(GameSounds::Tap));
    EXPECT_FALSE(GameSounds::Get(GameSounds::Swap));
    EXPECT_TRUE(log.contains("Audio/swap"));
    std::vector<SoundPtr> tracks = GameSounds::LoadTracks();
    // A missing track keeps its place as an empty entry, so the board track is still found at its
    // own index.
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_FALSE(tracks[MusicPlayer::kMenuTrack]);
    ASSERT_TRUE(tracks[MusicPlayer::kBoardTrack]);
    EXPECT_EQ(tracks[MusicPlayer::kBoardTrack]->clip->name(), "board");
    engine::Media::setAssetsRoot(previousRoot);
}

TEST_F(MusicPlayerTest, TheBuiltAudioFolderHoldsEveryClip) {
    const std::string assets = std::string(KINDRED_BUILD_DIR) + "/assets";
    if (!std::filesystem::exists(assets + "/Audio/menu.ogg")) GTEST_SKIP() << "assets not built";
    const std::string previousRoot = engine::Media::assetsRoot();
    engine::Media::setAssetsRoot(assets);
    // The count covers loaded effects only, so one missing clip makes it fall short of
    // kEffectCount.
    EXPECT_EQ(GameSounds::LoadEffects(), GameSounds::kEffectCount);
    for (const SoundPtr& track : GameSounds::LoadTracks()) {
        ASSERT_TRUE(track);
        // Music should last longer than a second; a shorter clip would point to an empty or
        // cut-off file.
        EXPECT_GT(track->clip->length(), 1.0f) << track->clip->name();
    }
    engine::Media::setAssetsRoot(previousRoot);
}

TEST_F(MusicPlayerTest, SwitchingStopsTheMusicAndStartsTheChosenTrack) {
    SoundManager& manager = world.createManager();
    createPlayer({sound("menu", 60), sound("board", 60)});
    // Starts the menu track, so the first case already has music to stop.
    world.engine.tick(0.016f);
    const struct {
        int track;
        const char* plays;  // nullptr: the music stops and nothing starts
    } cases[] = {{MusicPlayer::kBoardTrack, "board"}, {MusicPlayer::kMenuTrack, "menu"}, {7, nullptr}};
    // The cases run in order on one manager, each stopping what the one before started. Track 7
    // lies outside the two entries, so the music stops, the play count stays the same and the loop
    // moves on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        // Taken before the switch, because BackgroundMusic may refer to another source afterwards.
        // An empty reference also counts as stopped.
        engine::Ref<engine::AudioSource> before = manager.BackgroundMusic;
        std::size_t plays = world.audio.plays().size();
        MusicPlayer::SwitchTo(c.track);
        EXPECT_FALSE(before && before->isPlaying()) << "the music before stops";
        if (!c.plays) {
            EXPECT_EQ(world.audio.plays().size(), plays);
            continue;
        }
        ASSERT_EQ(world.audio.plays().size(), plays + 1);
        EXPECT_EQ(world.audio.plays().back().clip, c.plays);
        EXPECT_TRUE(manager.BackgroundMusic->isPlaying());
    }
}
