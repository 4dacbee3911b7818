/*
 * Converts sound between floats and 16-bit PCM WAV bytes, holding the whole file in memory both
 * ways. Writing builds a 44-byte header and the samples in one string, which replaceFile then puts
 * at the path. Reading walks the chunks after the 12-byte RIFF header, needs a usable format chunk
 * before the data, and returns at the first data chunk. The helpers assemble values low byte
 * first, whatever the machine's own byte order.
 */
#include "Wav.h"

#include "ReplaceFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Going through unsigned char stops bytes of 0x80 and above from sign-extending over the others.
// The caller must make sure four bytes are there.
uint32_t get32(const std::string& in, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(in[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(in[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(in[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(in[at + 3])) << 24;
}

uint16_t get16(const std::string& in, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(in[at]) | static_cast<unsigned char>(in[at + 1]) << 8);
}

}  // namespace

void writeWav(const Sound& sound, const std::string& path) {
    uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is 36 of the 44 header bytes plus the
    // data.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint16_t>(sound.channels));
    put32(out, static_cast<uint32_t>(sound.rate));
    put32(out, static_cast<uint32_t>(sound.rate * sound.channels * 2));
    put16(out, static_cast<uint16_t>(sound.channels * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : sound.samples) {
        // Clamping first keeps the value within 16 bits: 1.5 is written as 32767, and -1 as
        // -32767.
        long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }

    builders::replaceFile(path, out);
}

Sound readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot be read");
    std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a WAV file");

    Sound sound;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= in.size();) {
        uint32_t size = get32(in, at + 4);
        size_t body = at + 8;
        if (body + size > in.size()) throw std::runtime_error(path + ": truncated chunk");
        if (in.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || get16(in, body) != 1 || get16(in, body + 14) != 16)
                throw std::runtime_error(path + ": not 16-bit PCM");
            sound.channels = get16(in, body + 2);
            sound.rate = static_cast<int>(get32(in, body + 4));
            // A zero rate or channel count leaves this false, so a following data chunk is
            // refused.
            haveFormat = sound.channels > 0 && sound.rate > 0;
        } else if (in.compare(at, 4, "data") == 0) {
            if (!haveFormat) throw std::runtime_error(path + ": data before format");
            sound.samples.resize(size / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<int16_t>(get16(in, body + i * 2)) / 32767.0f;
            return sound;
        }
        // Chunks start on even offsets: a body of 5 bytes is followed by one padding byte, which
        // size does not count.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + ": no sound data");
}
