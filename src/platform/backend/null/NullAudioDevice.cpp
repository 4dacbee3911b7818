/*
 * Stands in for a sound card by tracking voices against a clock that only advance() moves.
 * loadClip() reads a length from the file's headers, and play() turns it into an end time on that
 * clock. Whether a voice still plays is worked out from the end time when asked, so an ended voice
 * can stay in the map. The remember flag decides whether plays are logged or ended voices are
 * pruned.
 */
#include "platform/backend/null/NullAudioDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

namespace {

// Seconds of a plain PCM WAV file, from its "fmt " and "data" chunks; 0 when unknown.
float wavLength(std::ifstream& in) {
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
    unsigned byteRate = 0;
    char chunk[8];
    while (in.read(chunk, 8)) {
        // Chunk sizes are stored low byte first; the casts to unsigned char keep bytes above 127
        // from turning negative.
        unsigned size = static_cast<unsigned char>(chunk[4]) | static_cast<unsigned char>(chunk[5]) << 8 |
                        static_cast<unsigned char>(chunk[6]) << 16 |
                        static_cast<unsigned>(static_cast<unsigned char>(chunk[7])) << 24;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), 16)) return 0;
            byteRate = fmt[8] | fmt[9] << 8 | fmt[10] << 16 | static_cast<unsigned>(fmt[11]) << 24;
            // Skips what is left of a longer format chunk, plus the pad byte that follows a chunk
            // of odd size.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // 176,400 data bytes at 88,200 bytes per second give 2 seconds. A data chunk met
            // before the format chunk leaves the rate at 0, so the length is unknown.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

// Seconds of an Ogg Vorbis file: the last page's sample position over the
// rate in the identification header; 0 when unknown.
float oggLength(std::ifstream& in) {
    auto little = [](const std::string& bytes, std::size_t at, int count) {
        unsigned long long v = 0;
        // Goes from the highest byte down: 44 AC 00 00 (hex) becomes 44,100.
        for (int i = count - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t id = head.find("\x01vorbis");
    if (head.rfind("OggS", 0) != 0 || id == std::string::npos || id + 16 > head.size()) return 0;
    // The rate lies 12 bytes after the packet's start: 7 of type and name, 4 of version, 1 of
    // channel count.
    unsigned long long rate = little(head, id + 12, 4);
    // A file shorter than 512 bytes left the stream failed at its end, and seeking would not work
    // until that is cleared.
    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return 0;
    std::size_t page = tail.rfind("OggS");
    // The sample position takes bytes 6 to 13 of the page header, so 14 must be present.
    if (page == std::string::npos || page + 14 > tail.size() || rate == 0) return 0;
    return static_cast<float>(static_cast<double>(little(tail, page + 6, 8)) / static_cast<double>(rate));
}

}  // namespace

AudioClipPtr NullAudioDevice::makeClip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, seconds);
}

AudioClipPtr NullAudioDevice::loadClip(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    float length = wavLength(in);
    if (length <= 0) {
        // The WAV attempt may have hit the end of the file, so the state is cleared and reading
        // starts again from the top.
        in.clear();
        in.seekg(0);
        length = oggLength(in);
    }
    return makeClip(std::filesystem::path(path).stem().string(), length > 0 ? length : 1.0f);
}

int NullAudioDevice::play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return -1;
    int voice = nextVoice_++;
    // Pruning on each play bounds the map by the voices still playing; looping ones stay until
    // stop().
    if (!remember_) std::erase_if(voices_, [this](const auto& entry) { return !isPlaying(entry.first); });
    voices_[voice] = {loop ? -1.0 : clock_ + clip.length(), volume};
    if (remember_) plays_.push_back({clip.name(), volume, loop, voice});
    return voice;
}

void NullAudioDevice::stop(int voice) { voices_.erase(voice); }

bool NullAudioDevice::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    // A 2-second clip started at clock 3 plays at 4.9 but no longer at 5.
    return it != voices_.end() && (it->second.endsAt < 0 || clock_ < it->second.endsAt);
}

void NullAudioDevice::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

float NullAudioDevice::voiceVolume(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.volume;
}

int NullAudioDevice::playingCount() const {
    int n = 0;
    for (auto& [voice, v] : voices_)
        if (isPlaying(voice)) ++n;
    return n;
}

}  // namespace engine
