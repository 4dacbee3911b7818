// The audio device over SDL2_mixer: WAV clips decoded into memory, each play
// on a mixer channel; OGG clips (the music) streamed from their file, one at a
// time (a second one replaces the first).
//
// With no sound device (the mixer cannot open) the game goes on silently:
// one warning line, isOpen() false, clips load as empty names and nothing
// plays. A voice names one play: once its channel is reused by a later play
// the old voice reads as ended, and calls on it do nothing.
//
// The output sleeps through silence: once nothing has played for the quiet
// time it closes (SDL's audio thread ends), and the next play or load opens
// it again before it goes on. Loaded clips survive: effects keep their
// samples, a streamed clip reopens its file. Voices that played before the
// output slept read as ended. Every call is safe against the thread that
// closes the output.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/IdleOutput.h"
#include "platform/media/AudioDevice.h"

namespace engine::sdl {

class SdlAudioDevice : public AudioDevice, private IdleOutput::Output {
public:
    static constexpr int kChannels = 32;
    // Nothing heard for this long and the output closes until the next sound.
    static constexpr double kQuietSeconds = 1.0;

    // Opens the default output; never fails as an object.
    explicit SdlAudioDevice(double quietSeconds = kQuietSeconds);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const override { return available_; }
    AudioClipPtr loadClip(const std::string& path) override;
    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;

    // SDL's name of the audio driver in use, "" with no sound device.
    std::string driverName() const { return driver_; }
    // The output runs at this moment: false while it sleeps through a quiet
    // spell, and with no sound device.
    bool outputRunning() const;

    // The mixer's lock and what the clips share with the device; the clips
    // may outlive it.
    struct Mixer;

private:
    bool open() override;
    void close() override;
    bool sounding() const override;

    // Opens the output for a play or a load; false when it cannot.
    bool wakeOutput();
    void watch();
    int channelOf(int voice) const;
    bool isMusic(int voice) const { return voice >= 0 && voice == musicVoice_; }

    std::shared_ptr<Mixer> mixer_;
    IdleOutput idle_;
    bool available_ = false;
    bool reopenFailed_ = false;  // said once in the log
    std::string driver_;
    int frequency_ = 0, channels_ = 0, bytesPerSample_ = 2;
    std::uint16_t format_ = 0;
    std::vector<int> channelVoice_;  // the voice each channel plays, -1 none
    int nextVoice_ = 0;
    int musicVoice_ = -1;  // the voice of the streamed clip playing, -1 none
    std::uint64_t nextStream_ = 0;
    std::condition_variable changed_;
    bool ending_ = false;
    std::thread watcher_;  // closes the output once it has been quiet
};

}  // namespace engine::sdl
