/*
 * Adds up the playing effects and one music stream in 32-bit sums, then clips the total to 16
 * bits. Output is made in blocks that fit two buffers allocated at construction. A channel is free
 * exactly when its sample pointer is null, and the music is off when its stream is null; sounds
 * that end reset themselves to that state during rendering. The mixer borrows samples and streams
 * and never frees them.
 */
#include "platform/backend/sdl/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/backend/sdl/OggStream.h"
#include "platform/core/Math.h"

namespace engine::sdl {

namespace {

// Clamping keeps the gain within 0 to 256; a volume of 0.5 gives 128.
int gainOf(float volume) { return static_cast<int>(std::lround(clamp01(volume) * SoundMixer::kUnity)); }

// Neither step can overflow: a product is at most 32768 * 256, and 32 channels plus music sum to
// about 1.08 million.
void addScaled(std::int32_t* sum, const std::int16_t* samples, std::size_t count, int gain) {
    if (gain == SoundMixer::kUnity) {
        for (std::size_t i = 0; i < count; ++i) sum[i] += samples[i];
    } else {
        for (std::size_t i = 0; i < count; ++i) sum[i] += (samples[i] * gain) / SoundMixer::kUnity;
    }
}

// Clips only the finished sum: 30000 + 10000 - 15000 comes out as 25000, where clipping after each
// sound would give 17767.
void clipTo(std::int16_t* out, const std::int32_t* sum, std::size_t count) {
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[i], lo, hi));
}

}  // namespace

SoundMixer::SoundMixer() : sum_(kBlock), decoded_(kBlock) {}

// A request for 10000 samples is made as 4096, 4096 and 1808.
void SoundMixer::render(std::int16_t* out, int samples) {
    while (samples > 0) {
        int n = std::min(samples, kBlock);
        renderBlock(out, n);
        out += n;
        samples -= n;
    }
}

void SoundMixer::renderBlock(std::int16_t* out, int samples) {
    if (!sounding()) {
        std::fill(out, out + samples, std::int16_t(0));
        return;
    }
    std::int32_t* sum = sum_.data();
    std::fill(sum, sum + samples, 0);
    const std::size_t wanted = static_cast<std::size_t>(samples);
    for (Channel& c : channels_) {
        std::size_t done = 0;
        // A short looping clip comes round several times in one block.
        while (c.samples && done < wanted) {
            // A looping clip of 1000 samples fills a 4096 block with four full passes and 96 more,
            // and the next block resumes at 96.
            std::size_t take = std::min(wanted - done, c.count - c.at);
            addScaled(sum + done, c.samples + c.at, take, c.gain);
            c.at += take;
            done += take;
            if (c.at < c.count) continue;
            if (c.loop && c.count > 0)
                c.at = 0;
            else
                c = Channel{};
        }
    }
    if (music_.stream) {
        int got = music_.stream->read(decoded_.data(), samples, music_.loop);
        // A negative count must become 0 before the cast, or it would turn into a huge size.
        addScaled(sum, decoded_.data(), static_cast<std::size_t>(std::max(got, 0)), music_.gain);
        // A short read ends the music, looping or not; only the pointer is dropped.
        if (got < samples) music_ = Music{};
    }
    clipTo(out, sum, wanted);
}

// Reserves nothing: keep the lock until playEffect() has taken the channel, or two sounds may get
// the same one.
int SoundMixer::freeChannel() const {
    for (int i = 0; i < kChannels; ++i)
        if (!channels_[i].samples) return i;
    return -1;
}

void SoundMixer::playEffect(int channel, const std::int16_t* samples, std::size_t count, float volume, bool loop,
                            int voice) {
    // Refusing empty clips keeps `at` below `count` on every playing channel, which the mixing
    // loop relies on to advance.
    if (channel < 0 || channel >= kChannels || !samples || count == 0) return;
    channels_[channel] = Channel{samples, count, 0, gainOf(volume), loop, voice};
}

int SoundMixer::channelOf(int voice) const {
    // Free channels carry voice -1, so negative numbers never name a sound.
    if (voice < 0) return -1;
    for (int i = 0; i < kChannels; ++i)
        if (channels_[i].samples && channels_[i].voice == voice) return i;
    return -1;
}

void SoundMixer::stopChannel(int channel) {
    if (channel >= 0 && channel < kChannels) channels_[channel] = Channel{};
}

void SoundMixer::setChannelVolume(int channel, float volume) {
    if (channel >= 0 && channel < kChannels) channels_[channel].gain = gainOf(volume);
}

void SoundMixer::forget(const std::int16_t* samples) {
    for (Channel& c : channels_)
        if (c.samples == samples) c = Channel{};
}

void SoundMixer::playMusic(OggStream* stream, float volume, bool loop, int voice) {
    music_ = stream ? Music{stream, gainOf(volume), loop, voice} : Music{};
}

void SoundMixer::setMusicVolume(float volume) {
    if (music_.stream) music_.gain = gainOf(volume);
}

bool SoundMixer::sounding() const {
    if (music_.stream) return true;
    return std::any_of(channels_.begin(), channels_.end(), [](const Channel& c) { return c.samples != nullptr; });
}

void SoundMixer::stopAll() {
    channels_.fill(Channel{});
    music_ = Music{};
}

}  // namespace engine::sdl
