// The mixer device on SDL's dummy and missing drivers: no sound card needed.
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <chrono>

#include "platform/core/Log.h"
#include "store/TempDir.h"

using namespace engine;
using engine::sdl::SdlAudioDevice;

namespace {

// A mono 16-bit tone of `seconds` at 22050 Hz, in a folder of the test's own:
// other runs of these tests on the machine write the same names.
std::string writeTone(const TempDir& dir, const std::string& name, float seconds) {
    std::string path = dir / name;
    const int rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(std::int16_t(8000 * std::sin(i * 0.1))));
    return path;
}

class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (saved_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

}  // namespace

TEST(SdlAudioDevice, PlaysStopsAndForgetsEndedVoices) {
    AudioDriver driver("dummy");
    SdlAudioDevice device;
    // No sound system is touched before the first sound.
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.driverName(), "");
    EXPECT_FALSE(device.outputRunning());

    TempDir dir;
    std::string path = writeTone(dir, "kindred-tone.wav", 2.0f);
    AudioClipPtr clip = device.loadClip(path);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.driverName(), "dummy");
    EXPECT_EQ(clip->name(), "kindred-tone");
    EXPECT_NEAR(clip->length(), 2.0f, 0.01f);

    int first = device.play(*clip, 0.5f, false);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(device.isPlaying(first));
    device.setVolume(first, 2.0f);  // clamped, not an error
    device.stop(first);
    EXPECT_FALSE(device.isPlaying(first));

    // A later play may take the same channel; the old voice stays ended.
    int second = device.play(*clip, 1.0f, true);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    device.stop(first);
    EXPECT_TRUE(device.isPlaying(second));
    EXPECT_FALSE(device.isPlaying(-1));
    EXPECT_FALSE(device.isPlaying(12345));
    device.stop(12345);
    device.setVolume(-1, 1);
    device.stop(second);
    EXPECT_FALSE(device.isPlaying(second));

    LogCapture log;
    EXPECT_EQ(device.loadClip("/nonexistent/sound.wav"), nullptr);
    EXPECT_TRUE(log.contains("cannot load"));
}

TEST(SdlAudioDevice, WithNoSoundDeviceTheGameGoesOnSilently) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    SdlAudioDevice device;
    EXPECT_TRUE(device.isOpen()) << "the device is looked for at the first sound";
    EXPECT_TRUE(log.lines().empty());

    TempDir dir;
    std::string path = writeTone(dir, "kindred-silent.wav", 0.1f);
    AudioClipPtr clip = device.loadClip(path);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no sound device"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "kindred-silent");
    EXPECT_TRUE(device.loadClip(path));
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
    int voice = device.play(*clip, 1, false);
    EXPECT_EQ(voice, -1);
    EXPECT_FALSE(device.isPlaying(voice));
    device.stop(voice);
    device.setVolume(voice, 0.5f);
}

// The music ships as Ogg Vorbis and streams: one track at a time, a new one
// replacing the last, and a voice of the old track stays ended.
TEST(SdlAudioDevice, StreamsTheBuiltMusicOneTrackAtATime) {
    const std::string audio = std::string(KINDRED_BUILD_DIR) + "/assets/Audio/";
    if (!std::filesystem::exists(audio + "menu.ogg")) GTEST_SKIP() << "assets not built";
    AudioDriver driver("dummy");
    SdlAudioDevice device;
    ASSERT_TRUE(device.isOpen());
    AudioClipPtr menu = device.loadClip(audio + "menu.ogg");
    AudioClipPtr board = device.loadClip(audio + "board.ogg");
    ASSERT_TRUE(menu && board);
    EXPECT_EQ(menu->name(), "menu");
    EXPECT_GT(menu->length(), 10.0f) << "the length is read from the stream";

    int first = device.play(*menu, 0.5f, true);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(device.isPlaying(first));
    int second = device.play(*board, 0.5f, true);
    EXPECT_TRUE(device.isPlaying(second));
    EXPECT_FALSE(device.isPlaying(first)) << "the board track replaced the menu track";
    device.stop(first);
    EXPECT_TRUE(device.isPlaying(second)) << "stopping the old voice leaves the new track alone";
    device.setVolume(second, 0.2f);
    device.stop(second);
    EXPECT_FALSE(device.isPlaying(second));
    EXPECT_EQ(device.loadClip(audio + "missing.ogg"), nullptr);
}

namespace {

// Waits, up to a limit far above the quiet time, for the output to stop.
bool sleepsSoon(const SdlAudioDevice& device) {
    for (int i = 0; i < 500 && device.outputRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !device.outputRunning();
}

}  // namespace

// SDL's audio thread runs only while something is heard: the output closes
// after a quiet spell and the next sound opens it again, with the effects'
// samples and the music's stream still there.
TEST(SdlAudioDevice, SleepsThroughSilenceAndWakesForTheNextSound) {
    AudioDriver driver("dummy");
    SdlAudioDevice device(0.05);
    ASSERT_TRUE(device.isOpen());
    TempDir dir;
    std::string path = writeTone(dir, "kindred-wake.wav", 0.1f);
    AudioClipPtr effect = device.loadClip(path);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(device.outputRunning());

    int before = device.play(*effect, 1, false);
    ASSERT_GE(before, 0);
    ASSERT_TRUE(sleepsSoon(device)) << "the output stayed open after the effect ended";
    EXPECT_TRUE(device.isOpen()) << "a sleeping output still has a sound device";
    EXPECT_FALSE(device.isPlaying(before));

    int after = device.play(*effect, 1, false);
    ASSERT_GE(after, 0);
    EXPECT_TRUE(device.outputRunning());
    EXPECT_TRUE(device.isPlaying(after));
    EXPECT_NE(after, before);
    EXPECT_EQ(device.driverName(), "dummy");
    ASSERT_TRUE(sleepsSoon(device));

    // A clip loaded while the output sleeps wakes it.
    AudioClipPtr loadedAsleep = device.loadClip(path);
    ASSERT_TRUE(loadedAsleep);
    EXPECT_NEAR(loadedAsleep->length(), 0.1f, 0.01f);
    ASSERT_TRUE(sleepsSoon(device));
    // And a clip dropped while it sleeps frees its samples safely.
    loadedAsleep.reset();

    const std::string audio = std::string(KINDRED_BUILD_DIR) + "/assets/Audio/";
    if (std::filesystem::exists(audio + "menu.ogg")) {
        AudioClipPtr music = device.loadClip(audio + "menu.ogg");
        ASSERT_TRUE(music);
        int track = device.play(*music, 0.3f, true);
        ASSERT_GE(track, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(device.outputRunning()) << "the output slept under the music";
        EXPECT_TRUE(device.isPlaying(track));
        // Music off, then on again: the track plays from its reopened file.
        device.stop(track);
        ASSERT_TRUE(sleepsSoon(device));
        int again = device.play(*music, 0.3f, true);
        ASSERT_GE(again, 0);
        EXPECT_TRUE(device.isPlaying(again));
        device.stop(again);
    }
}

// Plays that race the thread closing the output each find it open.
TEST(SdlAudioDevice, APlayWhileTheOutputClosesStillPlays) {
    AudioDriver driver("dummy");
    SdlAudioDevice device(0.0005);
    TempDir dir;
    std::string path = writeTone(dir, "kindred-race.wav", 0.5f);
    AudioClipPtr effect = device.loadClip(path);
    ASSERT_TRUE(effect);
    int slept = 0;
    for (int i = 0; i < 16; ++i) {
        int voice = device.play(*effect, 1, false);
        ASSERT_GE(voice, 0);
        EXPECT_TRUE(device.isPlaying(voice));
        device.stop(voice);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 8)));
        if (!device.outputRunning()) ++slept;
    }
    EXPECT_GT(slept, 0) << "the output never closed between the plays";
}
