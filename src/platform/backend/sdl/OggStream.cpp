#include "platform/backend/sdl/OggStream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <SDL.h>
#include <ogg/ogg.h>
#include <sys/types.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::sdl {

namespace {

std::size_t readFile(void* into, std::size_t size, std::size_t count, void* file) {
    return std::fread(into, size, count, static_cast<std::FILE*>(file));
}
int seekFile(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<std::FILE*>(file), static_cast<off_t>(offset), whence);
}
int closeFile(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }
long tellFile(void* file) { return static_cast<long>(ftello(static_cast<std::FILE*>(file))); }

const ov_callbacks kFileCallbacks = {readFile, seekFile, closeFile, tellFile};

std::string describe(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis stream";
        case OV_EBADHEADER:
            return "damaged Vorbis headers";
        case OV_EVERSION:
            return "an unknown Vorbis version";
        case OV_EREAD:
            return "the file could not be read";
        default:
            return "not a readable Ogg Vorbis stream (" + std::to_string(code) + ")";
    }
}

// A whole stream ends on a page flagged as its last; a file cut short ends
// on an ordinary page or on part of one. Only the file's tail is read: no
// page is longer than 65,307 bytes.
bool endsOnLastPage(std::FILE* file) {
    constexpr off_t kTail = 65536;
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    off_t size = ftello(file);
    if (size <= 0) return false;
    off_t from = std::max<off_t>(0, size - kTail);
    if (fseeko(file, from, SEEK_SET) != 0) return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    long want = static_cast<long>(size - from);
    char* buffer = ogg_sync_buffer(&sync, want);
    std::size_t got = buffer ? std::fread(buffer, 1, static_cast<std::size_t>(want), file) : 0;
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    bool last = false;
    long step;
    // Each step is a whole page (> 0) or bytes skipped before one (< 0);
    // 0 is the end, possibly inside a page that never finishes.
    while ((step = ogg_sync_pageseek(&sync, &page)) != 0)
        if (step > 0) last = ogg_page_eos(&page) != 0;
    bool partial = sync.fill > sync.returned;
    ogg_sync_clear(&sync);
    return last && !partial && std::fseek(file, 0, SEEK_SET) == 0;
}

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
// Damaged pages in a row before a read gives up on the track.
constexpr int kMaxHoles = 64;

}  // namespace

struct OggStream::Decoder {
    OggVorbis_File file{};
    bool opened = false;
    std::FILE* raw = nullptr;  // until the decoder owns it
    int channels = 0;
    long rate = 0;
    int section = -1;
    SDL_AudioStream* convert = nullptr;  // only for a track not in the output's format
    bool drained = false;                // the converter was flushed at the end
    std::vector<char> scratch;

    ~Decoder() {
        if (opened)
            ov_clear(&file);
        else if (raw)
            std::fclose(raw);
        if (convert) SDL_FreeAudioStream(convert);
    }
};

OggStream::OggStream(std::unique_ptr<Decoder> decoder) : d_(std::move(decoder)) {}
OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::open(const std::string& path, Format output, std::string& error) {
    auto d = std::make_unique<Decoder>();
    d->raw = std::fopen(path.c_str(), "rb");
    if (!d->raw) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (!endsOnLastPage(d->raw)) {
        error = "the stream is cut short or damaged at its end";
        return nullptr;
    }
    int opened = ov_open_callbacks(d->raw, &d->file, nullptr, 0, kFileCallbacks);
    if (opened < 0) {
        error = describe(opened);
        return nullptr;
    }
    d->opened = true;
    d->raw = nullptr;
    vorbis_info* info = ov_info(&d->file, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        error = "a stream with no sound";
        return nullptr;
    }
    d->channels = info->channels;
    d->rate = info->rate;
    if (d->channels != output.channels || d->rate != output.rate) {
        d->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(d->channels), static_cast<int>(d->rate),
                                        AUDIO_S16SYS, static_cast<Uint8>(output.channels), output.rate);
        if (!d->convert) {
            error = std::string("cannot convert its format: ") + SDL_GetError();
            return nullptr;
        }
        d->scratch.resize(4096);
    }
    double length = ov_time_total(&d->file, -1);
    auto stream = std::unique_ptr<OggStream>(new OggStream(std::move(d)));
    stream->length_ = length > 0 ? length : 0;
    return stream;
}

long OggStream::decode(char* into, int bytes) {
    for (int holes = 0; holes < kMaxHoles; ++holes) {
        int section = 0;
        long got = ov_read(&d_->file, into, bytes, kBigEndian, 2, 1, &section);
        // A damaged or missing page: skipped, and decoding goes on after it.
        if (got == OV_HOLE) continue;
        if (got < 0) return -1;
        if (got > 0 && section != d_->section) {
            // A chained file's next part must sound like the first.
            vorbis_info* info = ov_info(&d_->file, section);
            if (!info || info->channels != d_->channels || info->rate != d_->rate) return -1;
            d_->section = section;
        }
        return got;
    }
    return -1;
}

int OggStream::read(std::int16_t* out, int samples, bool loop) {
    if (d_->convert) return readConverted(out, samples, loop);
    int filled = 0;
    int fruitless = 0;  // ends in a row with nothing decoded: an empty track stops
    while (filled < samples) {
        long got = decode(reinterpret_cast<char*>(out + filled), (samples - filled) * 2);
        if (got > 0) {
            filled += static_cast<int>(got / 2);
            fruitless = 0;
            continue;
        }
        if (got == 0 && loop && ++fruitless <= 1 && ov_pcm_seek(&d_->file, 0) == 0) continue;
        break;
    }
    return filled;
}

int OggStream::readConverted(std::int16_t* out, int samples, bool loop) {
    int filled = 0;
    int fruitless = 0;
    while (filled < samples) {
        int ready = SDL_AudioStreamAvailable(d_->convert);
        if (ready > 0) {
            int got = SDL_AudioStreamGet(d_->convert, out + filled, std::min(ready, (samples - filled) * 2));
            if (got <= 0) break;
            filled += got / 2;
            continue;
        }
        if (d_->drained) break;
        long got = decode(d_->scratch.data(), static_cast<int>(d_->scratch.size()));
        if (got > 0) {
            fruitless = 0;
            if (SDL_AudioStreamPut(d_->convert, d_->scratch.data(), static_cast<int>(got)) == 0) continue;
        } else if (got == 0 && loop && ++fruitless <= 1 && ov_pcm_seek(&d_->file, 0) == 0) {
            continue;
        }
        // The end: what the converter still holds comes out, then nothing.
        SDL_AudioStreamFlush(d_->convert);
        d_->drained = true;
    }
    return filled;
}

bool OggStream::rewind() {
    if (d_->convert) {
        SDL_AudioStreamClear(d_->convert);
        d_->drained = false;
    }
    if (ov_pcm_tell(&d_->file) == 0) return true;
    return ov_pcm_seek(&d_->file, 0) == 0;
}

}  // namespace engine::sdl
