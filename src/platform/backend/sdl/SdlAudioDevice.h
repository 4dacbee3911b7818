// The audio device over SDL's own audio output, with the game's mixer: WAV
// clips decoded once into the output's format (signed 16-bit stereo at
// 44.1 kHz), each play on one of 32 channels; OGG clips (the music) streamed
// from their file, one at a time (a second one replaces the first).
//
// The sound output is looked for at the first load or play, not before: a
// connection to a sound server costs time that the first frame should not
// wait for. With no sound device the game goes on silently: one warning
// line, isOpen() false from then on, clips load as empty names and nothing
// plays. A voice names one play: once its channel is reused by a later play
// the old voice reads as ended, and calls on it do nothing.
//
// The output sleeps through silence: once nothing has played for the quiet
// time it closes (SDL's audio thread ends), and the next play or load opens
// it again, in the same format, before it goes on. Loaded clips survive:
// effects keep their samples, a streamed clip reopens its file. Voices that
// played before the output slept read as ended. Every call is safe against
// the thread that closes the output, and the audio callback never waits on
// the game for longer than it takes to change a channel.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/sdl/IdleOutput.h"
#include "platform/media/AudioDevice.h"

namespace engine::sdl {

class SdlAudioDevice : public AudioDevice, private IdleOutput::Output {
public:
    static constexpr int kChannels = 32;
    // Nothing heard for this long and the output closes until the next sound.
    static constexpr double kQuietSeconds = 1.0;

    // Touches no sound system yet; never fails as an object.
    explicit SdlAudioDevice(double quietSeconds = kQuietSeconds);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // True until a load or play has found no sound device.
    bool isOpen() const override { return !missing_; }
    AudioClipPtr loadClip(const std::string& path) override;
    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;

    // SDL's name of the audio driver in use; "" before the first sound and
    // with no sound device.
    std::string driverName() const;
    // The output runs at this moment: false before the first sound, while it
    // sleeps through a quiet spell, and with no sound device.
    bool outputRunning() const;

    // The device's locks and what the clips share with it; the clips may
    // outlive it.
    struct Mixer;

private:
    bool open() override;
    void close() override;
    bool sounding() const override;

    // Looks for the sound output the first time; then opens it for a play or
    // a load. False when it cannot.
    bool ready();
    void start();
    bool wakeOutput();
    void watch();
    int nextVoice();
    bool isMusic(int voice) const;

    std::shared_ptr<Mixer> mixer_;
    IdleOutput idle_;
    bool started_ = false;
    std::atomic<bool> missing_ = false;
    bool reopenFailed_ = false;  // said once in the log
    std::string driver_;
    std::uint32_t device_ = 0;  // SDL's id of the open output, 0 while closed
    int nextVoice_ = 0;
    std::uint64_t nextStream_ = 0;
    std::condition_variable changed_;
    bool ending_ = false;
    std::thread watcher_;  // closes the output once it has been quiet
};

}  // namespace engine::sdl
