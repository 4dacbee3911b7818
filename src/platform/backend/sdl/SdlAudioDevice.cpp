#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/system/Platform.h"

namespace engine::sdl {

struct SdlAudioDevice::Mixer {
    std::mutex lock;
    // The streamed clips' decoders, by clip, while the output is open: a
    // closed mixer cannot keep them, and a clip reopens its file when played.
    std::map<std::uint64_t, Mix_Music*> streams;
};

namespace {

class MixerClip : public AudioClip {
public:
    MixerClip(std::string name, float length, Mix_Chunk* chunk, std::shared_ptr<SdlAudioDevice::Mixer> mixer)
        : AudioClip(std::move(name), length), chunk_(chunk), mixer_(std::move(mixer)) {}
    ~MixerClip() override {
        std::lock_guard<std::mutex> lock(mixer_->lock);
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
    std::shared_ptr<SdlAudioDevice::Mixer> mixer_;
};

// A clip streamed from its file: the mixer decodes a little at a time.
class StreamedClip : public AudioClip {
public:
    StreamedClip(std::string name, float length, std::string path, std::uint64_t id,
                 std::shared_ptr<SdlAudioDevice::Mixer> mixer)
        : AudioClip(std::move(name), length), path_(std::move(path)), id_(id), mixer_(std::move(mixer)) {}
    ~StreamedClip() override {
        std::lock_guard<std::mutex> lock(mixer_->lock);
        auto it = mixer_->streams.find(id_);
        if (it == mixer_->streams.end()) return;
        Mix_FreeMusic(it->second);
        mixer_->streams.erase(it);
    }
    StreamedClip(const StreamedClip&) = delete;
    StreamedClip& operator=(const StreamedClip&) = delete;
    const std::string& path() const { return path_; }
    std::uint64_t id() const { return id_; }
    const SdlAudioDevice::Mixer* mixer() const { return mixer_.get(); }

private:
    std::string path_;
    std::uint64_t id_;
    std::shared_ptr<SdlAudioDevice::Mixer> mixer_;
};

double seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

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

SdlAudioDevice::SdlAudioDevice(double quietSeconds) : mixer_(std::make_shared<Mixer>()), idle_(*this, quietSeconds) {
    std::string failure;
    {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (!idle_.use(seconds())) {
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
    available_ = true;
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    // Where no thread can run (a browser page) the output simply stays open.
    if (platform::kThreads) watcher_ = std::thread([this] { watch(); });
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!available_) return;
    {
        std::lock_guard<std::mutex> lock(mixer_->lock);
        ending_ = true;
    }
    changed_.notify_one();
    if (watcher_.joinable()) watcher_.join();
    std::lock_guard<std::mutex> lock(mixer_->lock);
    // Clips still held by the game free their samples later; the mixer stops
    // reading them when the output closes.
    idle_.close();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    if (frequency_ == 0) {
        // The first opening takes what the device offers; later ones ask for
        // the same, so that the effects' samples, converted then, still fit.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
        int channels = 0;
        Mix_QuerySpec(&frequency_, &format_, &channels);
        channels_ = channels;
        bytesPerSample_ = SDL_AUDIO_BITSIZE(format_) / 8;
    } else if (Mix_OpenAudioDevice(frequency_, format_, channels_, 1024, nullptr, 0) != 0) {
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, -1);
    return true;
}

void SdlAudioDevice::close() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, music] : mixer_->streams) Mix_FreeMusic(music);
    mixer_->streams.clear();
    Mix_CloseAudio();
    std::fill(channelVoice_.begin(), channelVoice_.end(), -1);
    musicVoice_ = -1;
}

bool SdlAudioDevice::sounding() const { return Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0; }

bool SdlAudioDevice::wakeOutput() {
    bool wasOpen = idle_.isOpen();
    if (!idle_.use(seconds())) {
        if (!reopenFailed_)
            Log::warning(std::string("audio: the sound device did not open again (") + Mix_GetError() +
                         "); sounds are skipped");
        reopenFailed_ = true;
        return false;
    }
    reopenFailed_ = false;
    if (!wasOpen) changed_.notify_one();
    return true;
}

void SdlAudioDevice::watch() {
    std::unique_lock<std::mutex> lock(mixer_->lock);
    while (!ending_) {
        double next = idle_.check(seconds());
        if (std::isfinite(next))
            changed_.wait_for(lock, std::chrono::duration<double>(next));
        else
            changed_.wait(lock);
    }
}

bool SdlAudioDevice::outputRunning() const {
    std::lock_guard<std::mutex> lock(mixer_->lock);
    return idle_.isOpen();
}

AudioClipPtr SdlAudioDevice::loadClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    std::lock_guard<std::mutex> lock(mixer_->lock);
    if (!available_ || !wakeOutput()) return std::make_shared<AudioClip>(name, 0.0f);
    if (isOgg(path)) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            Log::warning("audio: cannot load '" + path + "': " + Mix_GetError());
            return nullptr;
        }
        double length = Mix_MusicDuration(music);
        std::uint64_t id = nextStream_++;
        mixer_->streams[id] = music;
        return std::make_shared<StreamedClip>(name, length > 0 ? static_cast<float>(length) : 0.0f, path, id, mixer_);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::warning("audio: cannot load '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    float bytesPerSecond = float(frequency_) * float(channels_) * float(bytesPerSample_);
    float length = bytesPerSecond > 0 ? float(chunk->alen) / bytesPerSecond : 0.0f;
    return std::make_shared<MixerClip>(name, length, chunk, mixer_);
}

int SdlAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    auto* streamed = dynamic_cast<const StreamedClip*>(&clip);
    auto* mixer = dynamic_cast<const MixerClip*>(&clip);
    if (!streamed && !(mixer && mixer->chunk())) return -1;
    // Another device's clip: its stream is not this mixer's to find.
    if (streamed && streamed->mixer() != mixer_.get()) return -1;
    std::lock_guard<std::mutex> lock(mixer_->lock);
    if (!available_ || !wakeOutput()) return -1;
    if (streamed) {
        Mix_Music*& music = mixer_->streams[streamed->id()];
        if (!music) music = Mix_LoadMUS(streamed->path().c_str());
        if (!music) {
            Log::warning("audio: cannot load '" + streamed->path() + "': " + Mix_GetError());
            mixer_->streams.erase(streamed->id());
            return -1;
        }
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) return -1;
        Mix_VolumeMusic(mixVolume(volume));
        musicVoice_ = nextVoice_++;
        if (nextVoice_ < 0) nextVoice_ = 0;
        return musicVoice_;
    }
    int channel = Mix_PlayChannel(-1, mixer->chunk(), loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_Volume(channel, mixVolume(volume));
    int voice = nextVoice_++;
    if (nextVoice_ < 0) nextVoice_ = 0;
    channelVoice_[channel] = voice;
    return voice;
}

int SdlAudioDevice::channelOf(int voice) const {
    if (!idle_.isOpen() || voice < 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : static_cast<int>(it - channelVoice_.begin());
}

void SdlAudioDevice::stop(int voice) {
    std::lock_guard<std::mutex> lock(mixer_->lock);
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
    std::lock_guard<std::mutex> lock(mixer_->lock);
    if (isMusic(voice)) return Mix_PlayingMusic() != 0;
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    std::lock_guard<std::mutex> lock(mixer_->lock);
    if (isMusic(voice)) {
        Mix_VolumeMusic(mixVolume(volume));
        return;
    }
    int channel = channelOf(voice);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

}  // namespace engine::sdl
