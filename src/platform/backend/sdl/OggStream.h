// One Ogg Vorbis track streamed from its file: decoded a little at a time
// into the mixer's output format (signed 16-bit stereo at the output's rate),
// so that the music never sits decoded in memory.
//
// Promises: open() answers null with the reason for a file that is not a
// whole Vorbis stream (unreadable, damaged headers, cut short before its last
// page); read() never blocks on anything but the file and never allocates;
// a looping read goes from the last sample straight to the first, with no
// gap. Not thread-safe: one reader at a time (the mixer, under its lock).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::sdl {

class OggStream {
public:
    // The output's format: what read() writes.
    struct Format {
        int rate = 44100;
        int channels = 2;
    };

    static std::unique_ptr<OggStream> open(const std::string& path, Format output, std::string& error);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    double lengthSeconds() const { return length_; }
    // Fills `out` with up to `samples` values (interleaved, a whole number of
    // frames); from the start again at the end when `loop`. Answers how many
    // it wrote: fewer once the track has ended or the file turned out bad.
    int read(std::int16_t* out, int samples, bool loop);
    // Back to the first sample; false when the file cannot seek there.
    bool rewind();

private:
    struct Decoder;
    explicit OggStream(std::unique_ptr<Decoder> decoder);
    // One decoded packet's worth, straight in the output's format, or
    // through the converter; 0 at the end, -1 on an error that ends the track.
    long decode(char* into, int bytes);
    int readConverted(std::int16_t* out, int samples, bool loop);

    std::unique_ptr<Decoder> d_;
    double length_ = 0;
};

}  // namespace engine::sdl
