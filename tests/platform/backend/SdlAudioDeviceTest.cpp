// The mixer device on SDL's dummy and missing drivers, and its mixer and
// music stream on buffers: no sound card needed.
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <chrono>
#include <vector>

#include "platform/backend/sdl/OggStream.h"
#include "platform/backend/sdl/SoundMixer.h"
#include "platform/core/Log.h"
#include "store/TempDir.h"

using namespace engine;
using engine::sdl::SdlAudioDevice;

namespace {

// A 16-bit PCM WAV of `samples` (interleaved), in a folder of the test's
// own: other runs of these tests on the machine write the same names.
std::string writeWav(const TempDir& dir, const std::string& name, int rate, int channels,
                     const std::vector<std::int16_t>& samples) {
    std::string path = dir / name;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
    return path;
}

// A mono tone of `seconds` at 22050 Hz.
std::string writeTone(const TempDir& dir, const std::string& name, float seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(8000 * std::sin(double(i) * 0.1));
    return writeWav(dir, name, 22050, 1, samples);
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

// The mixer itself, on buffers: what the audio callback writes.
using engine::sdl::OggStream;
using engine::sdl::SoundMixer;

namespace {

// How many of out[from, to) differ from `expected(i)`.
template <class Expected>
int mismatches(const std::vector<std::int16_t>& out, std::size_t from, std::size_t to, Expected expected) {
    int wrong = 0;
    for (std::size_t i = from; i < to; ++i) wrong += out[i] != expected(i);
    return wrong;
}

}  // namespace

TEST(SoundMixer, AddsChannelsAtTheirVolumesAndClipsTheSum) {
    struct Case {
        const char* what;
        std::int16_t a;
        float volumeA;
        std::int16_t b;
        float volumeB;
        std::int16_t heard;
    };
    const Case cases[] = {
        {"two loud clips clip at the top, never wrap", 20000, 1, 20000, 1, 32767},
        {"and at the bottom", -20000, 1, -20000, 1, -32768},
        {"half of a loud clip and a quiet one", 20000, 0.5f, 10000, 1, 20000},
        {"opposite clips cancel", 12000, 1, -12000, 1, 0},
        {"a volume over 1 plays as 1", 30000, 3, 0, 1, 30000},
        {"a clip at volume 0 is not heard", 30000, 0, 100, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int16_t> a(64, c.a), b(64, c.b);
        SoundMixer mixer;
        mixer.playEffect(0, a.data(), a.size(), c.volumeA, false, 1);
        mixer.playEffect(5, b.data(), b.size(), c.volumeB, false, 2);
        std::vector<std::int16_t> out(128, 7);
        mixer.render(out.data(), static_cast<int>(out.size()));
        EXPECT_EQ(mismatches(out, 0, 64, [&](std::size_t) { return c.heard; }), 0);
        EXPECT_EQ(mismatches(out, 64, 128, [](std::size_t) { return 0; }), 0) << "silence once both ended";
        EXPECT_FALSE(mixer.sounding());
    }
}

TEST(SoundMixer, AShortClipLoopsWithoutAGapAndAOneShotEnds) {
    const std::vector<std::int16_t> clip = {100, -100, 200, -200, 300, -300};  // three stereo frames
    SoundMixer mixer;
    mixer.playEffect(3, clip.data(), clip.size(), 1, true, 7);
    // More than one mixing block, in two calls: the clip comes round many times in each.
    std::vector<std::int16_t> out(9000);
    mixer.render(out.data(), 8990);
    mixer.render(out.data() + 8990, 10);
    EXPECT_EQ(mismatches(out, 0, out.size(), [&](std::size_t i) { return clip[i % clip.size()]; }), 0);
    EXPECT_EQ(mixer.channelOf(7), 3);

    mixer.stopChannel(3);
    mixer.playEffect(3, clip.data(), clip.size(), 1, false, 8);
    std::vector<std::int16_t> first(4), rest(4);
    mixer.render(first.data(), 4);
    EXPECT_EQ(mixer.channelOf(8), 3);
    mixer.render(rest.data(), 4);
    EXPECT_EQ(rest, (std::vector<std::int16_t>{300, -300, 0, 0}));
    EXPECT_EQ(mixer.channelOf(8), -1) << "the voice ended with its clip";
}

TEST(SoundMixer, AReusedChannelEndsTheVoiceItPlayed) {
    const std::vector<std::int16_t> clip(1000, 50), other(1000, 60);
    SoundMixer mixer;
    mixer.playEffect(mixer.freeChannel(), clip.data(), clip.size(), 1, false, 1);
    EXPECT_EQ(mixer.freeChannel(), 1);
    mixer.stopChannel(mixer.channelOf(1));
    ASSERT_EQ(mixer.freeChannel(), 0);
    mixer.playEffect(0, clip.data(), clip.size(), 1, false, 2);
    EXPECT_EQ(mixer.channelOf(1), -1) << "the old voice reads as ended";
    EXPECT_EQ(mixer.channelOf(2), 0);

    // A clip about to be freed leaves every channel that reads it.
    mixer.playEffect(1, other.data(), other.size(), 1, false, 3);
    mixer.forget(clip.data());
    EXPECT_EQ(mixer.channelOf(2), -1);
    EXPECT_EQ(mixer.channelOf(3), 1);

    for (int voice = 10; mixer.freeChannel() >= 0; ++voice)
        mixer.playEffect(mixer.freeChannel(), other.data(), other.size(), 1, false, voice);
    EXPECT_EQ(mixer.channelOf(3), 1) << "filling the other channels leaves a playing one alone";
}

namespace {

// `samples` (stereo at 44.1 kHz unless told) as Ogg Vorbis by the build's own encoder; ""
// when it is not built.
std::string encodeOgg(const TempDir& dir, const std::string& name, const std::vector<std::int16_t>& samples,
                      int rate = 44100, int channels = 2) {
    std::string wav = writeWav(dir, name + ".wav", rate, channels, samples);
    std::string ogg = dir / (name + ".ogg");
    std::string encoder = std::string(KINDRED_BUILD_DIR) + "/kindred-ogg-encode";
    if (!std::filesystem::exists(encoder)) return "";
    std::string command = "'" + encoder + "' '" + wav + "' '" + ogg + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? ogg : "";
}

// A stereo tone that never rests, so that a gap would show as silence.
std::vector<std::int16_t> steadyTone(std::size_t frames) {
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[2 * i] = std::int16_t(8000 * std::sin(double(i) * 0.05));
        samples[2 * i + 1] = std::int16_t(6000 * std::cos(double(i) * 0.07));
    }
    return samples;
}

std::vector<std::int16_t> readAll(OggStream& stream, std::size_t count, bool loop) {
    std::vector<std::int16_t> out(count);
    std::size_t filled = 0;
    // In pieces the size of an output buffer, as the callback asks.
    while (filled < count) {
        int got = stream.read(out.data() + filled, static_cast<int>(std::min<std::size_t>(2048, count - filled)), loop);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    out.resize(filled);
    return out;
}

}  // namespace

TEST(OggStream, LoopsFromItsLastSampleStraightToItsFirst) {
    TempDir dir;
    const std::size_t frames = 13230;  // 0.3 s
    std::string ogg = encodeOgg(dir, "kindred-loop", steadyTone(frames));
    if (ogg.empty()) GTEST_SKIP() << "the encoder is not built";
    std::string error;
    std::unique_ptr<OggStream> stream = OggStream::open(ogg, {44100, 2}, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_NEAR(stream->lengthSeconds(), 0.3, 0.001);

    const std::size_t period = frames * 2;
    std::vector<std::int16_t> looped = readAll(*stream, period * 3 + 100, true);
    ASSERT_EQ(looped.size(), period * 3 + 100);
    // Each time round decodes alike: back to the very first sample, nothing between.
    EXPECT_EQ(mismatches(looped, period, looped.size(), [&](std::size_t i) { return looped[i - period]; }), 0);
    int longestQuiet = 0;
    for (std::size_t i = 0, run = 0; i + 1 < looped.size(); i += 2) {
        run = (looped[i] == 0 && looped[i + 1] == 0) ? run + 1 : 0;
        longestQuiet = std::max(longestQuiet, static_cast<int>(run));
    }
    EXPECT_LE(longestQuiet, 1) << "silence in a tone that never rests";

    ASSERT_TRUE(stream->rewind());
    EXPECT_EQ(readAll(*stream, period * 2, false).size(), period) << "without the loop, once and no more";

    // Through the mixer: a track that ends frees the music.
    ASSERT_TRUE(stream->rewind());
    SoundMixer mixer;
    mixer.playMusic(stream.get(), 1, false, 4);
    std::vector<std::int16_t> out(period + 4096);
    mixer.render(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(mixer.musicVoice(), -1);
    EXPECT_FALSE(mixer.sounding());
}

// A mono track at 22.05 kHz plays at its own speed: converted on the way,
// looping as seamlessly.
TEST(OggStream, ConvertsATrackOfAnotherFormat) {
    TempDir dir;
    const std::size_t frames = 11025;  // 0.5 s
    std::vector<std::int16_t> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) mono[i] = std::int16_t(9000 * std::sin(double(i) * 0.08));
    std::string ogg = encodeOgg(dir, "kindred-mono", mono, 22050, 1);
    if (ogg.empty()) GTEST_SKIP() << "the encoder is not built";
    std::string error;
    std::unique_ptr<OggStream> stream = OggStream::open(ogg, {44100, 2}, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_NEAR(stream->lengthSeconds(), 0.5, 0.001);

    const std::size_t period = frames * 2 * 2;  // twice the frames, two channels
    std::vector<std::int16_t> once = readAll(*stream, period * 2, false);
    // The resampler may hold back a few frames at the very end.
    EXPECT_NEAR(double(once.size()), double(period), 300.0);
    EXPECT_EQ(mismatches(once, 0, once.size() & ~std::size_t(1), [&](std::size_t i) { return once[i ^ 1]; }), 0)
        << "both channels carry the mono track";

    ASSERT_TRUE(stream->rewind());
    std::vector<std::int16_t> looped = readAll(*stream, period * 3, true);
    EXPECT_EQ(looped.size(), period * 3);
    int longestQuiet = 0;
    for (std::size_t i = 0, run = 0; i < looped.size(); i += 2) {
        run = looped[i] == 0 ? run + 1 : 0;
        longestQuiet = std::max(longestQuiet, static_cast<int>(run));
    }
    EXPECT_LE(longestQuiet, 2) << "silence in a tone that never rests";
}

TEST(SdlAudioDevice, ADamagedOrCutShortFileLoadsAsNothingWithOneLine) {
    AudioDriver driver("dummy");
    TempDir dir;
    std::string wav = writeTone(dir, "kindred-whole.wav", 0.2f);
    std::string ogg = encodeOgg(dir, "kindred-whole", steadyTone(22050));
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string wavBytes = bytesOf(wav);
    const std::string oggBytes = ogg.empty() ? "" : bytesOf(ogg);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"cut.wav", wavBytes.substr(0, wavBytes.size() * 3 / 5)},
        {"noise.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"},
        {"empty.wav", ""},
        {"noise.ogg", std::string(5000, '\x5a')},
        {"empty.ogg", ""},
    };
    if (!oggBytes.empty()) {
        // Cut inside the audio, or in its last page: the file reader alone
        // would play what is left.
        cases.push_back({"cut.ogg", oggBytes.substr(0, oggBytes.size() * 9 / 10)});
        cases.push_back({"cut-late.ogg", oggBytes.substr(0, oggBytes.size() - 30)});
        cases.push_back({"headers-only.ogg", oggBytes.substr(0, 200)});
    }
    SdlAudioDevice device;
    ASSERT_TRUE(device.loadClip(wav));
    if (!ogg.empty()) {
        ASSERT_TRUE(device.loadClip(ogg));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        LogCapture log;
        EXPECT_EQ(device.loadClip(path), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot load"));
    }
}
