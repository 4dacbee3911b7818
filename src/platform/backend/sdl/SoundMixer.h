// What the audio callback runs: a fixed set of effect channels and one music
// stream, mixed into signed 16-bit samples of the output's format.
//
// Effects are samples already in that format, so a channel is a plain add at
// its volume; the sum is clipped, never wrapped. A channel plays one voice,
// named by the number the owner gives it; once the channel is reused, or the
// sound ends, that voice reads as ended.
//
// Promises: render() never allocates, never waits and touches no file but the
// music's. Not thread-safe: the owner holds one lock around every call, the
// audio callback's included, and keeps that lock short on its side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::sdl {

class OggStream;

class SoundMixer {
public:
    static constexpr int kChannels = 32;
    // Volumes are fractions of this: 0 silent, kUnity as recorded.
    static constexpr int kUnity = 256;

    SoundMixer();

    // Mixes the next `samples` values (interleaved frames) into `out`,
    // replacing what it held.
    void render(std::int16_t* out, int samples);

    // The first free channel, or -1 when every channel plays.
    int freeChannel() const;
    // Starts `samples` (a whole number of frames; the caller keeps them
    // alive until forget()) on `channel` as `voice`.
    void playEffect(int channel, const std::int16_t* samples, std::size_t count, float volume, bool loop, int voice);
    // The channel playing `voice`, or -1.
    int channelOf(int voice) const;
    void stopChannel(int channel);
    void setChannelVolume(int channel, float volume);
    // Stops every channel that reads `samples`: they are about to go.
    void forget(const std::int16_t* samples);

    // The music from `stream` (kept alive by the caller until it stops) as
    // `voice`, replacing any other.
    void playMusic(OggStream* stream, float volume, bool loop, int voice);
    int musicVoice() const { return music_.stream ? music_.voice : -1; }
    OggStream* musicStream() const { return music_.stream; }
    void stopMusic() { music_ = Music{}; }
    void setMusicVolume(float volume);

    // Any channel or the music plays.
    bool sounding() const;
    // Everything stops.
    void stopAll();

private:
    struct Channel {
        const std::int16_t* samples = nullptr;  // null: free
        std::size_t count = 0, at = 0;
        int gain = 0;
        bool loop = false;
        int voice = -1;
    };
    struct Music {
        OggStream* stream = nullptr;
        int gain = 0;
        bool loop = false;
        int voice = -1;
    };
    static constexpr int kBlock = 4096;  // samples mixed at a time

    void renderBlock(std::int16_t* out, int samples);

    std::array<Channel, kChannels> channels_{};
    Music music_;
    std::vector<std::int32_t> sum_;
    std::vector<std::int16_t> decoded_;
};

}  // namespace engine::sdl
