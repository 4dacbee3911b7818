// The sound manager: its settings in the store, background music across
// track changes, switches and focus changes, and one-shot effects.
#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include "audio/SoundTestWorld.h"
#include "platform/core/Log.h"

using engine::AudioClipPtr;
using engine::NullAudioDevice;
using Varnox::Utils::SoundManager;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own folder, store
// and audio device. The log echo is a static setting that would outlast the fixture, which is why
// TearDown turns it on again.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override { engine::Log::setEcho(true); }

    // The music source is playing, as the audio device knows it.
    bool musicPlaying(const SoundManager& m) const { return m.BackgroundMusic && m.BackgroundMusic->isPlaying(); }
    // The device's list is a history, not what sounds now: a track that was stopped and started
    // again counts twice. Plays are matched by the name given to makeClip.
    int playsOf(const std::string& clip) const {
        int n = 0;
        for (const auto& p : world.audio.plays())
            if (p.clip == clip) ++n;
        return n;
    }

    SoundTestWorld world;
    AudioClipPtr menu = NullAudioDevice::makeClip("menu", 60);
    AudioClipPtr board = NullAudioDevice::makeClip("board", 60);
    // A quarter of a second, so that the effect test can look at it once before its end and once
    // after.
    AudioClipPtr tap = NullAudioDevice::makeClip("tap", 0.25f);
};

}  // namespace

TEST_F(SoundManagerTest, FirstStartWritesTheDefaultsBackAndTheyPersist) {
    SoundManager& m = world.createManager();
    EXPECT_TRUE(m.MusicOn());
    EXPECT_TRUE(m.SfxOn());
    EXPECT_FLOAT_EQ(m.MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m.SfxVolume(), 1.0f);

    // This drops the Storage and opens a new one on the same folder, so the values below come from
    // the file and not from memory. It also replaces world.prefs, so a pointer to the old store
    // must not be kept across the call.
    world.reopenStore();
    EXPECT_EQ(world.prefs->getInt("MUSIC_ON"), 1);
    EXPECT_EQ(world.prefs->getInt("SOUND_ON"), 1);
    EXPECT_FLOAT_EQ(world.prefs->getFloat("MUSIC_VOLUME"), 0.3f);
    EXPECT_FLOAT_EQ(world.prefs->getFloat("SOUND_VOLUME"), 1.0f);
}

TEST_F(SoundManagerTest, StoredSettingsWinAndOnlyOneCountsAsOn) {
    // 2 is neither 0 nor 1: a plain test for non-zero would read it as on. The values must be in
    // the store before createManager, because the manager takes them over as it starts.
    world.prefs->setInt("MUSIC_ON", 2);
    world.prefs->setInt("SOUND_ON", 1);
    world.prefs->setFloat("MUSIC_VOLUME", 0.5f);
    world.prefs->setFloat("SOUND_VOLUME", 0.25f);
    SoundManager& m = world.createManager();
    EXPECT_FALSE(m.MusicOn());
    EXPECT_TRUE(m.SfxOn());
    EXPECT_FLOAT_EQ(m.MusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(m.SfxVolume(), 0.25f);
    EXPECT_EQ(world.prefs->getInt("MUSIC_ON"), 0) << "the switch is written back as it was read";

    m.PlayBackgroundMusic(menu, {});
    EXPECT_FALSE(musicPlaying(m));
    // The switches are independent: with the music off, the effect still plays, at its own stored
    // volume.
    ASSERT_TRUE(m.PlaySound(tap, {}));
    EXPECT_FLOAT_EQ(world.audio.plays().back().volume, 0.25f);
}

TEST_F(SoundManagerTest, PropertyWritesAreStoredAndReachTheMusic) {
    SoundManager& m = world.createManager();
    m.PlayBackgroundMusic(menu, {});
    m.MusicVolume(0.7f);
    m.SfxVolume(0.4f);
    // The latest play is the menu track, started at the default 0.3. Asking the device about its
    // voice shows that the new volume reached the track and not just the setting.
    EXPECT_FLOAT_EQ(world.audio.voiceVolume(world.audio.plays().back().voice), 0.7f);
    m.MusicOn(false);
    EXPECT_FALSE(musicPlaying(m));
    m.SfxOn(false);

    world.reopenStore();
    EXPECT_EQ(world.prefs->getInt("MUSIC_ON"), 0);
    EXPECT_EQ(world.prefs->getInt("SOUND_ON"), 0);
    // Switching off leaves the volumes alone: they are stored as 0.7 and 0.4, not as 0.
    EXPECT_FLOAT_EQ(world.prefs->getFloat("MUSIC_VOLUME"), 0.7f);
    EXPECT_FLOAT_EQ(world.prefs->getFloat("SOUND_VOLUME"), 0.4f);
}

TEST_F(SoundManagerTest, TrackChangeReplacesTheMusicObject) {
    SoundManager& m = world.createManager();
    m.PlayBackgroundMusic(menu, {});
    ASSERT_TRUE(musicPlaying(m));
    EXPECT_TRUE(world.audio.plays().back().loop);
    EXPECT_FLOAT_EQ(world.audio.plays().back().volume, 0.3f);
    EXPECT_EQ(m.BackgroundMusic->spatialBlend, 0.f);

    // The old source is already silent when the change comes, so the manager has to replace its
    // object even if nothing is playing.
    m.BackgroundMusic->stop();  // as a level button does before it changes the track
    m.PlayBackgroundMusic(board, {});
    EXPECT_EQ(world.countObjects("Music"), 1) << "the menu track's object is gone";
    EXPECT_EQ(m.BackgroundMusic->clip, board);
    EXPECT_TRUE(musicPlaying(m));
    // The device itself must report a single voice, since an old track still sounding under the
    // new one would make it two.
    EXPECT_EQ(world.audio.playingCount(), 1);
}

TEST_F(SoundManagerTest, TrackChangeWhileMusicIsOffStaysSilentUntilSwitchedOn) {
    SoundManager& m = world.createManager();
    m.PlayBackgroundMusic(menu, {});
    m.MusicOn(false);
    // With the music off, the change still swaps the object and the clip, but nothing is started
    // on the device, so the board track has no play yet.
    m.PlayBackgroundMusic(board, {});
    EXPECT_EQ(world.countObjects("Music"), 1);
    EXPECT_FALSE(musicPlaying(m));
    EXPECT_EQ(playsOf("board"), 0);

    // The switch starts the waiting track without another call to PlayBackgroundMusic, so loop and
    // volume must have been set on the source beforehand.
    m.MusicOn(true);
    EXPECT_TRUE(musicPlaying(m));
    ASSERT_EQ(playsOf("board"), 1);
    EXPECT_TRUE(world.audio.plays().back().loop) << "a track set up while off still loops";
    EXPECT_FLOAT_EQ(world.audio.plays().back().volume, 0.3f);
}

TEST_F(SoundManagerTest, MissingClipIsLoggedAndTheMusicGoesOn) {
    SoundManager& m = world.createManager();
    m.PlayBackgroundMusic(menu, {});
    engine::LogCapture log;
    // An empty clip is refused before the current music is touched: the menu track keeps both its
    // clip and its playing state.
    m.PlayBackgroundMusic(AudioClipPtr{}, {});
    EXPECT_EQ(log.count("No AudioClip, Sir!: SoundManager.PlayBackgroundMusic"), 1);
    EXPECT_EQ(m.BackgroundMusic->clip, menu);
    EXPECT_TRUE(musicPlaying(m));
}

TEST_F(SoundManagerTest, SceneSourceOnTheManagersObjectGoesAloneAtATrackChange) {
    SoundManager& m = world.createManager();
    // This source sits on the manager's own object, unlike the separate "Music" object used for a
    // clip. Destroying the source's whole object at the track change would take the manager with
    // it, so the manager must be alive and still the instance afterwards.
    auto& own = m.gameObject().addComponent<engine::AudioSource>();
    own.clip = menu;
    m.PlayBackgroundMusic(engine::Ref<engine::AudioSource>(own));
    m.PlayBackgroundMusic(board, {});
    EXPECT_TRUE(m.alive());
    EXPECT_EQ(SoundManager::Instance(), &m);
    EXPECT_EQ(m.BackgroundMusic->clip, board);
}

TEST_F(SoundManagerTest, EffectsPlayOnATemporaryObjectThatGoesAfterTheClip) {
    SoundManager& m = world.createManager();
    auto source = m.PlaySound(tap, {});
    ASSERT_TRUE(source);
    EXPECT_EQ(source->gameObject().name(), "TempAudio");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(world.audio.plays().back().volume, 1.0f);
    // The clip lasts 0.25 s: after 0.2 s the object must still be there, and after 0.2 + 0.1 = 0.3
    // s it must be gone.
    world.engine.tick(0.2f);
    EXPECT_EQ(world.countObjects("TempAudio"), 1);
    world.engine.tick(0.1f);
    EXPECT_EQ(world.countObjects("TempAudio"), 0);
    // The returned reference turns empty once its object is destroyed, so a caller who keeps it
    // can test it before use.
    EXPECT_FALSE(source);
}

TEST_F(SoundManagerTest, EffectsOffCreateNothing) {
    SoundManager& m = world.createManager();
    m.SfxOn(false);
    std::size_t before = world.audio.plays().size();
    EXPECT_FALSE(m.PlaySound(tap, {}));
    EXPECT_EQ(world.countObjects("TempAudio"), 0);
    EXPECT_EQ(world.audio.plays().size(), before);
}

TEST_F(SoundManagerTest, FocusLossStopsTheMusicAndRegainRestartsItOnlyWhenOn) {
    SoundManager& m = world.createManager();
    m.PlayBackgroundMusic(menu, {});
    world.engine.broadcastFocus(false);
    EXPECT_FALSE(musicPlaying(m));
    world.engine.broadcastFocus(true);
    EXPECT_TRUE(musicPlaying(m));
    EXPECT_EQ(playsOf("menu"), 2) << "the track starts again from its beginning";

    world.engine.broadcastPause(true);
    EXPECT_TRUE(musicPlaying(m)) << "going into a pause leaves the music alone";
    // The focus loss silences the music first. Without it the track would still be playing, and
    // the next check would pass even if resuming did nothing.
    world.engine.broadcastFocus(false);
    world.engine.broadcastPause(false);
    EXPECT_TRUE(musicPlaying(m)) << "resuming plays like regaining focus";

    m.MusicOn(false);
    world.engine.broadcastFocus(false);
    world.engine.broadcastFocus(true);
    world.engine.broadcastPause(false);
    EXPECT_FALSE(musicPlaying(m));
}

TEST_F(SoundManagerTest, SecondManagerDestroysItselfAndTheFirstStaysInCharge) {
    SoundManager& first = world.createManager();
    // Off differs from the default, so a second manager that wrote its defaults would turn the
    // stored 0 into 1 and be noticed.
    first.MusicOn(false);
    SoundManager& second = world.createManager();
    EXPECT_FALSE(second.alive());
    EXPECT_EQ(SoundManager::Instance(), &first);
    EXPECT_EQ(world.prefs->getInt("MUSIC_ON"), 0) << "the copy did not touch the settings";
}

TEST_F(SoundManagerTest, MissingStoreIsLoggedAndTheManagerStillWorks) {
    engine::LogCapture log;
    SoundManager* made = nullptr;
    // Built by hand because createManager would set the data member, which has to stay empty here.
    world.engine.buildScene([&] { made = &engine::GameObject::create("SoundManager").addComponent<SoundManager>(); });
    EXPECT_EQ(log.errorCount(), 1);
    // With no store behind it, the switch must still hold in memory and keep the next track
    // silent.
    made->MusicOn(false);
    made->PlayBackgroundMusic(menu, {});
    EXPECT_FALSE(musicPlaying(*made));
}
