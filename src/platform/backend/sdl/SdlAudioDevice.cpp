/*
 * Loads sounds and plays them through SDL's audio output. loadClip() decodes a WAV into an
 * EffectClip or keeps an open OggStream for a StreamedClip; play() hands the samples or the stream
 * to the SoundMixer, and fillBuffer() renders from it on SDL's audio thread. The device and its
 * clips share one Mixer with two locks, `lock` being taken before `live` wherever both are needed.
 * The device is also the output that idle_ opens and closes, and a watcher thread gives idle_ its
 * chance to close it in silence.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/backend/sdl/OggStream.h"
#include "platform/backend/sdl/SoundMixer.h"
#include "platform/core/Log.h"
#include "platform/system/Platform.h"

namespace engine::sdl {

namespace {

// Every opening asks for this, so that the effects' samples, converted once
// at load, fit every later opening; SDL converts for a device that differs.
constexpr OggStream::Format kFormat{44100, 2};
// At 44100 frames a second, 1024 frames last about 23 ms, which is how much sound one callback
// renders.
constexpr int kBufferFrames = 1024;
static_assert(SdlAudioDevice::kChannels == SoundMixer::kChannels);

}  // namespace

// Owned jointly by the device and its clips, so a clip destroyed after the device still finds the
// locks its destructor takes.
struct SdlAudioDevice::Mixer {
    // The device's state: every call, the output's opening and closing, the
    // streams. Never taken by the audio callback.
    std::mutex lock;
    // What the audio callback reads, held by it for one buffer; taken inside
    // `lock`, never the other way round, and only to change a channel.
    std::mutex live;
    // Is handed plain pointers to the clips' samples and to the streams below, so it must let go
    // of one, under `live`, before that one is freed.
    SoundMixer sound;
    // The streamed clips' decoders, by clip, while the output is open: a clip
    // reopens its file when played after the output slept.
    std::map<std::uint64_t, std::unique_ptr<OggStream>> streams;
};

namespace {

// Runs on SDL's audio thread. `length` counts bytes and render() takes 16-bit values: 1024 stereo
// frames come as 4096 bytes, so 2048 values.
void fillBuffer(void* mixer, Uint8* bytes, int length) {
    auto* m = static_cast<SdlAudioDevice::Mixer*>(mixer);
    std::lock_guard<std::mutex> live(m->live);
    m->sound.render(reinterpret_cast<std::int16_t*>(bytes), length / 2);
}

class EffectClip : public AudioClip {
public:
    // The size counts the values of both channels, so 88200 of them make one second. The base
    // class is initialized before samples_, so the size is read before the vector is moved away.
    EffectClip(std::string name, std::vector<std::int16_t> samples, std::shared_ptr<SdlAudioDevice::Mixer> mixer)
        : AudioClip(std::move(name), float(samples.size()) / float(kFormat.rate * kFormat.channels)),
          samples_(std::move(samples)),
          mixer_(std::move(mixer)) {}
    // The body runs before samples_ is freed, and waiting for `live` lets a buffer being rendered
    // from these samples finish first.
    ~EffectClip() override {
        std::lock_guard<std::mutex> live(mixer_->live);
        mixer_->sound.forget(samples_.data());
    }
    EffectClip(const EffectClip&) = delete;
    EffectClip& operator=(const EffectClip&) = delete;
    const std::vector<std::int16_t>& samples() const { return samples_; }
    const SdlAudioDevice::Mixer* mixer() const { return mixer_.get(); }

private:
    std::vector<std::int16_t> samples_;
    std::shared_ptr<SdlAudioDevice::Mixer> mixer_;
};

// A clip streamed from its file: the mixer decodes a little at a time.
class StreamedClip : public AudioClip {
public:
    // The clip holds an id, not the stream itself, because close() drops every stream while the
    // clip lives on; the path lets play() open the file again.
    StreamedClip(std::string name, float length, std::string path, std::uint64_t id,
                 std::shared_ptr<SdlAudioDevice::Mixer> mixer)
        : AudioClip(std::move(name), length), path_(std::move(path)), id_(id), mixer_(std::move(mixer)) {}
    ~StreamedClip() override {
        // Declared before both guards, so it is destroyed after them: the file closes with neither
        // lock held.
        std::unique_ptr<OggStream> stream;
        std::lock_guard<std::mutex> lock(mixer_->lock);
        auto it = mixer_->streams.find(id_);
        // No entry is left once close() has cleared the streams, and by then the mixer has been
        // told to stop everything.
        if (it == mixer_->streams.end()) return;
        stream = std::move(it->second);
        mixer_->streams.erase(it);
        std::lock_guard<std::mutex> live(mixer_->live);
        if (mixer_->sound.musicStream() == stream.get()) mixer_->sound.stopMusic();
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

// Only the extension decides, in any case: "Theme.OGG" is streamed, and whatever is not ".ogg"
// goes to decodeWav().
bool isOgg(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ogg";
}

// A WAV file's samples in the output's format; false, with the reason, when
// it cannot be read or is cut short.
bool decodeWav(const std::string& path, std::vector<std::int16_t>& samples, std::string& error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec recorded{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `file` whether or not loading succeeds, so no path here closes it.
    if (!SDL_LoadWAV_RW(file, 1, &recorded, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioCVT convert;
    int built = SDL_BuildAudioCVT(&convert, recorded.format, recorded.channels, recorded.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(kFormat.channels), kFormat.rate);
    // Below 0 there is no conversion, 0 means the samples already have the output's format, and 1
    // means SDL_ConvertAudio() has work to do.
    if (built < 0) {
        error = std::string("cannot convert its samples: ") + SDL_GetError();
        SDL_FreeWAV(data);
        return false;
    }
    // Converted in place, in a buffer room enough for every step.
    std::vector<Uint8> bytes(static_cast<std::size_t>(length) *
                             static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::copy(data, data + length, bytes.begin());
    SDL_FreeWAV(data);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&convert) != 0) {
        error = std::string("cannot convert its samples: ") + SDL_GetError();
        return false;
    }
    // len_cvt is filled in by SDL_ConvertAudio(), so without a conversion the loaded length counts
    // instead.
    std::size_t converted = built == 1 ? static_cast<std::size_t>(convert.len_cvt) : length;
    // The integer divisions drop an incomplete last frame: 4098 bytes are 2049 values, of which
    // 2048 are kept.
    samples.resize(converted / sizeof(std::int16_t) / kFormat.channels * kFormat.channels);
    std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<Uint8*>(samples.data()));
    return true;
}

// With no sound card the system's sound library prints a screenful of its own
// complaints to standard error; the game says it once, in its log, instead.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirected only when the old descriptor was saved; otherwise there would be no way back.
        // It affects the whole process, other threads included, until the destructor runs.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Flushed while still redirected, so that text buffered in the meantime does not appear
        // after the restore.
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

SdlAudioDevice::SdlAudioDevice(double quietSeconds) : mixer_(std::make_shared<Mixer>()), idle_(*this, quietSeconds) {}

SdlAudioDevice::~SdlAudioDevice() {
    // In both cases there is no watcher to join and no audio subsystem to quit: start() undoes its
    // own part when it fails.
    if (!started_ || missing_) return;
    {
        // Set under the lock, so that watch() either sees it in its loop test or is already
        // waiting when the notification comes. Otherwise the notification could fall between the
        // two and the join might never return.
        std::lock_guard<std::mutex> lock(mixer_->lock);
        ending_ = true;
    }
    changed_.notify_one();
    // Joined before the lock is taken again, because the watcher needs it to come out of its wait.
    if (watcher_.joinable()) watcher_.join();
    std::lock_guard<std::mutex> lock(mixer_->lock);
    // Clips still held by the game free their samples later; nothing reads
    // them once the output has closed.
    idle_.close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::start() {
    // Set before anything can fail, so the search for a device happens once. The caller holds
    // `lock`.
    started_ = true;
    // The game's own WAVs are whole: one cut short is damaged, not a shorter sound.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    bool failed = false;
    std::string failure;
    {
        // The scope ends before the warning is logged, so standard error is back by then.
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed = true;
            failure = SDL_GetError();
        } else if (!idle_.use(seconds())) {
            failed = true;
            // Copied before the subsystem is quit, since a later SDL call may replace the text.
            failure = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (failed) {
        Log::warning("audio: no sound device (" + failure + "); the game plays silently");
        missing_ = true;
        return;
    }
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    // Where no thread can run (a browser page) the output simply stays open.
    if (platform::kThreads) watcher_ = std::thread([this] { watch(); });
}

// Call with `lock` held. A device once found missing is never looked for again; the first call
// goes through start(), which opens the output itself, and later ones through wakeOutput().
bool SdlAudioDevice::ready() {
    if (missing_) return false;
    if (started_) return wakeOutput();
    start();
    return !missing_;
}

bool SdlAudioDevice::open() {
    SDL_AudioSpec want{};
    want.freq = kFormat.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kFormat.channels);
    want.samples = kBufferFrames;
    want.callback = fillBuffer;
    // A plain pointer, so the output must be closed before the device gives up its share of the
    // Mixer; the destructor does so.
    want.userdata = mixer_.get();
    SDL_AudioSpec have{};
    // The last 0 allows no change of format, so the callback gets what `want` asks for and `have`
    // needs no check.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return false;
    device_ = id;
    // SDL opens a device paused; the callback starts running here.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlAudioDevice::close() {
    // Call with `lock` held but not `live`: SDL waits here for its audio thread, which may itself
    // be waiting for `live` in fillBuffer(). The mixer then drops its pointers before the streams
    // they lead to are destroyed.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    {
        std::lock_guard<std::mutex> live(mixer_->live);
        mixer_->sound.stopAll();
    }
    mixer_->streams.clear();
}

bool SdlAudioDevice::sounding() const {
    std::lock_guard<std::mutex> live(mixer_->live);
    return mixer_->sound.sounding();
}

bool SdlAudioDevice::wakeOutput() {
    bool wasOpen = idle_.isOpen();
    if (!idle_.use(seconds())) {
        if (!reopenFailed_)
            Log::warning(std::string("audio: the sound device did not open again (") + SDL_GetError() +
                         "); sounds are skipped");
        reopenFailed_ = true;
        return false;
    }
    reopenFailed_ = false;
    // While the output was closed the watcher may be in a wait without limit; this makes it ask
    // idle_ for a new time.
    if (!wasOpen) changed_.notify_one();
    return true;
}

// Holds `lock` except while waiting, so the output cannot close in the middle of a load or play.
// Waking for no reason is harmless, as each round asks idle_ afresh.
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

// Wraps from INT_MAX to 0, so a voice is never negative and -1 stays free to mean that nothing
// plays.
int SdlAudioDevice::nextVoice() {
    int voice = nextVoice_;
    nextVoice_ = nextVoice_ == INT_MAX ? 0 : nextVoice_ + 1;
    return voice;
}

// Call with `live` held. The test for 0 keeps the -1 of a failed play from counting as the music.
bool SdlAudioDevice::isMusic(int voice) const { return voice >= 0 && voice == mixer_->sound.musicVoice(); }

std::string SdlAudioDevice::driverName() const {
    std::lock_guard<std::mutex> lock(mixer_->lock);
    return driver_;
}

bool SdlAudioDevice::outputRunning() const {
    std::lock_guard<std::mutex> lock(mixer_->lock);
    return idle_.isOpen();
}

AudioClipPtr SdlAudioDevice::loadClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    std::lock_guard<std::mutex> lock(mixer_->lock);
    // This plain clip is neither of the two kinds play() knows, so playing it answers -1. The file
    // has not been looked at, so a bad path goes unreported here.
    if (!ready()) return std::make_shared<AudioClip>(name, 0.0f);
    std::string error;
    if (isOgg(path)) {
        std::unique_ptr<OggStream> stream = OggStream::open(path, kFormat, error);
        if (!stream) {
            Log::warning("audio: cannot load '" + path + "': " + error);
            return nullptr;
        }
        auto length = static_cast<float>(stream->lengthSeconds());
        // Ids are not reused, so a clip's destructor can find only its own stream.
        std::uint64_t id = nextStream_++;
        mixer_->streams[id] = std::move(stream);
        return std::make_shared<StreamedClip>(name, length, path, id, mixer_);
    }
    std::vector<std::int16_t> samples;
    if (!decodeWav(path, samples, error)) {
        Log::warning("audio: cannot load '" + path + "': " + error);
        return nullptr;
    }
    return std::make_shared<EffectClip>(name, std::move(samples), mixer_);
}

int SdlAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    auto* streamed = dynamic_cast<const StreamedClip*>(&clip);
    auto* effect = dynamic_cast<const EffectClip*>(&clip);
    // Another device's clip: its samples and its stream are not this mixer's to keep.
    if (streamed ? streamed->mixer() != mixer_.get() : !effect || effect->mixer() != mixer_.get()) return -1;
    if (effect && effect->samples().empty()) return -1;
    std::lock_guard<std::mutex> lock(mixer_->lock);
    if (!ready()) return -1;
    SoundMixer& sound = mixer_->sound;
    if (effect) {
        std::lock_guard<std::mutex> live(mixer_->live);
        // With no channel to be had the new sound is dropped; none that is playing gives way.
        int channel = sound.freeChannel();
        if (channel < 0) return -1;
        int voice = nextVoice();
        sound.playEffect(channel, effect->samples().data(), effect->samples().size(), volume, loop, voice);
        return voice;
    }
    // Adds an empty entry when the stream was dropped while the output slept; each failure below
    // erases it again.
    std::unique_ptr<OggStream>& stream = mixer_->streams[streamed->id()];
    std::string error;
    if (!stream) stream = OggStream::open(streamed->path(), kFormat, error);
    if (!stream) {
        Log::warning("audio: cannot load '" + streamed->path() + "': " + error);
        mixer_->streams.erase(streamed->id());
        return -1;
    }
    {
        // The track playing now leaves the callback before it goes back to its start.
        std::lock_guard<std::mutex> live(mixer_->live);
        if (sound.musicStream() == stream.get()) sound.stopMusic();
    }
    // Done under `lock` alone, so seeking in the file does not keep the audio callback waiting.
    if (!stream->rewind()) {
        Log::warning("audio: cannot play '" + streamed->path() + "' from its start");
        mixer_->streams.erase(streamed->id());
        return -1;
    }
    int voice = nextVoice();
    std::lock_guard<std::mutex> live(mixer_->live);
    sound.playMusic(stream.get(), volume, loop, voice);
    return voice;
}

void SdlAudioDevice::stop(int voice) {
    // Only `live` is taken, so stopping does not wait for a load in progress. It is held from
    // finding the channel to stopping it, so the channel cannot pass to another voice in between.
    std::lock_guard<std::mutex> live(mixer_->live);
    if (isMusic(voice)) {
        mixer_->sound.stopMusic();
        return;
    }
    mixer_->sound.stopChannel(mixer_->sound.channelOf(voice));
}

bool SdlAudioDevice::isPlaying(int voice) const {
    std::lock_guard<std::mutex> live(mixer_->live);
    return isMusic(voice) || mixer_->sound.channelOf(voice) >= 0;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    std::lock_guard<std::mutex> live(mixer_->live);
    if (isMusic(voice))
        mixer_->sound.setMusicVolume(volume);
    else
        mixer_->sound.setChannelVolume(mixer_->sound.channelOf(voice), volume);
}

}  // namespace engine::sdl
