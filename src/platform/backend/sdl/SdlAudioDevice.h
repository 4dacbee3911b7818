// The audio device over SDL2_mixer: WAV clips decoded into memory, each play
// on a mixer channel; OGG clips (the music) streamed from their file, one at a
// time (a second one replaces the first).
//
// With no sound device (the mixer cannot open) the game goes on silently:
// one warning line, isOpen() false, clips load as empty names and nothing
// plays. A voice names one play: once its channel is reused by a later play
// the old voice reads as ended, and calls on it do nothing.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioDevice.h"

namespace engine::sdl {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Opens the default output; never fails as an object.
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool isOpen() const override { return open_; }
    AudioClipPtr loadClip(const std::string& path) override;
    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;

    // SDL's name of the audio driver in use, "" when closed.
    std::string driverName() const;

private:
    int channelOf(int voice) const;
    bool isMusic(int voice) const { return voice >= 0 && voice == musicVoice_; }

    bool open_ = false;
    int frequency_ = 0, channels_ = 0, bytesPerSample_ = 2;
    std::vector<int> channelVoice_;  // the voice each channel plays, -1 none
    int nextVoice_ = 0;
    int musicVoice_ = -1;  // the voice of the streamed clip playing, -1 none
};

}  // namespace engine::sdl
