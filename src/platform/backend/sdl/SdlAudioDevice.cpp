#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace engine::sdl {

namespace {

class MixerClip : public AudioClip {
public:
    MixerClip(std::string name, float length, Mix_Chunk* chunk) : AudioClip(std::move(name), length), chunk_(chunk) {}
    ~MixerClip() override {
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

// A clip streamed from its file: the mixer decodes a little at a time.
class StreamedClip : public AudioClip {
public:
    StreamedClip(std::string name, float length, Mix_Music* music)
        : AudioClip(std::move(name), length), music_(music) {}
    ~StreamedClip() override {
        if (music_) Mix_FreeMusic(music_);
    }
    StreamedClip(const StreamedClip&) = delete;
    StreamedClip& operator=(const StreamedClip&) = delete;
    Mix_Music* music() const { return music_; }

private:
    Mix_Music* music_;
};

bool isOgg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ogg";
}

int mixVolume(float volume) { return static_cast<int>(std::lround(clamp01(volume) * MIX_MAX_VOLUME)); }

// With no sound card the system's sound library prints a screenful of its own
// complaints to standard error; the game says it once, in its log, instead.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    std::string failure;
    {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
                failure = Mix_GetError();
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!failure.empty()) {
        Log::warning("audio: no sound device (" + failure + "); the game plays silently");
        return;
    }
    open_ = true;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, -1);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    // Clips still held by the game free their samples later; the mixer must
    // stop reading them first.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::driverName() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

AudioClipPtr SdlAudioDevice::loadClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    if (!open_) return std::make_shared<AudioClip>(name, 0.0f);
    if (isOgg(path)) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            Log::warning("audio: cannot load '" + path + "': " + Mix_GetError());
            return nullptr;
        }
        double length = Mix_MusicDuration(music);
        return std::make_shared<StreamedClip>(name, length > 0 ? static_cast<float>(length) : 0.0f, music);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::warning("audio: cannot load '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    float bytesPerSecond = float(frequency_) * float(channels_) * float(bytesPerSample_);
    float length = bytesPerSecond > 0 ? float(chunk->alen) / bytesPerSecond : 0.0f;
    return std::make_shared<MixerClip>(name, length, chunk);
}

int SdlAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    if (auto* streamed = dynamic_cast<const StreamedClip*>(&clip)) {
        if (!open_ || !streamed->music() || Mix_PlayMusic(streamed->music(), loop ? -1 : 1) != 0) return -1;
        Mix_VolumeMusic(mixVolume(volume));
        musicVoice_ = nextVoice_++;
        if (nextVoice_ < 0) nextVoice_ = 0;
        return musicVoice_;
    }
    auto* mixer = dynamic_cast<const MixerClip*>(&clip);
    if (!open_ || !mixer || !mixer->chunk()) return -1;
    int channel = Mix_PlayChannel(-1, mixer->chunk(), loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_Volume(channel, mixVolume(volume));
    int voice = nextVoice_++;
    if (nextVoice_ < 0) nextVoice_ = 0;
    channelVoice_[channel] = voice;
    return voice;
}

int SdlAudioDevice::channelOf(int voice) const {
    if (!open_ || voice < 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlAudioDevice::stop(int voice) {
    if (isMusic(voice)) {
        Mix_HaltMusic();
        musicVoice_ = -1;
        return;
    }
    int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[channel] = -1;
}

bool SdlAudioDevice::isPlaying(int voice) const {
    if (isMusic(voice)) return Mix_PlayingMusic() != 0;
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    if (isMusic(voice)) {
        Mix_VolumeMusic(mixVolume(volume));
        return;
    }
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

}  // namespace engine::sdl
