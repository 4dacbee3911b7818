// The picture decoders (the atlas's own, whole files and one picture of a strip, and libpng's for every other
// kind), on whatever a damaged or hostile file may hold.
//
// Raw bytes almost never pass the decoder's checksums, so they would stop at
// the first chunk. Most inputs are therefore made into a file first: either
// the input's own chunks with their checksums made right, or a picture built
// from the input (its size, its filter bytes and pixels, how the image data is
// cut into chunks, and one spoiled field now and then). A built file with
// nothing spoiled must decode, to the size its header gives.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "platform/media/PngCodec.h"
#include "platform/media/PngDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t get32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void chunk(Bytes& out, const char* type, const std::uint8_t* body, std::size_t length) {
    put32(out, std::uint32_t(length));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (length) out.insert(out.end(), body, body + length);
    put32(out, libdeflate_crc32(0, out.data() + start, length + 4));
}

// The input's own chunk walk, every checksum recomputed.
Bytes withChecksums(const std::uint8_t* data, std::size_t size) {
    Bytes png(kSignature, kSignature + 8);
    png.insert(png.end(), data, data + size);
    for (std::size_t at = 8; png.size() - at >= 12;) {
        const std::uint32_t length = get32(png.data() + at);
        if (length > png.size() - at - 12) break;
        const std::uint32_t crc = libdeflate_crc32(0, png.data() + at + 4, length + 4);
        for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + std::size_t(length);
    }
    return png;
}

// A picture from the input. Byte 0 picks the build, bytes 1-2 the size, byte 3
// what to spoil (mostly nothing), the rest are the rows behind their filter
// bytes.
Bytes builtPicture(const std::uint8_t* data, std::size_t size, bool& sound) {
    const std::uint32_t width = 1 + data[1] % 24, height = 1 + data[2] % 24;
    const std::uint8_t spoil = data[3];
    const std::uint8_t* pixels = data + 4;
    const std::size_t given = size - 4;
    // Spoils 1-13 break the file; 10 adds an ancillary chunk, which breaks nothing.
    sound = spoil == 0 || spoil == 10 || spoil > 13;

    const std::size_t stride = width * 4;
    Bytes rows(height * (stride + 1));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = given ? pixels[i % given] : 0;
    // Filter bytes 0-4, unless the spoiled field is the filter.
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t& filter = rows[y * (stride + 1)];
        filter = spoil == 1 ? std::uint8_t(5 + filter % 251) : std::uint8_t(filter % 5);
    }
    if (spoil == 2) rows.pop_back();  // one byte short
    if (spoil == 3) rows.push_back(0);

    std::uint8_t header[13] = {};
    const std::uint32_t sides[2] = {spoil == 4 ? 0u : spoil == 5 ? 9000u : width, height};
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 4; ++i) header[4 * s + i] = std::uint8_t(sides[s] >> (24 - 8 * i));
    header[8] = spoil == 6 ? 16 : 8;
    header[9] = spoil == 7 ? 2 : 6;
    header[12] = spoil == 8 ? 1 : 0;

    // Stored blocks, fast and thorough packing: the kinds of stream a file may hold.
    static const int kLevels[] = {0, 1, 6};
    libdeflate_compressor* packer = libdeflate_alloc_compressor(kLevels[data[0] % 3]);
    if (!packer) return {};
    Bytes packed(libdeflate_zlib_compress_bound(packer, rows.size()));
    packed.resize(libdeflate_zlib_compress(packer, rows.data(), rows.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(packer);
    if (spoil == 9 && !packed.empty()) packed.back() ^= 1;  // the stream's own checksum

    Bytes png(kSignature, kSignature + 8);
    chunk(png, "IHDR", header, sizeof header);
    if (spoil == 10) chunk(png, "tEXt", pixels, std::min<std::size_t>(given, 16));
    if (spoil == 11) chunk(png, "QRST", pixels, 0);  // a critical chunk no reader knows
    // The image data in one to four chunks.
    const std::size_t pieces = 1 + (data[0] >> 4) % 4;
    const std::size_t step = packed.size() / pieces + 1;
    for (std::size_t at = 0; at < packed.size(); at += step)
        chunk(png, "IDAT", packed.data() + at, std::min(step, packed.size() - at));
    if (spoil != 12) chunk(png, "IEND", nullptr, 0);
    if (spoil == 13 && png.size() > 8) png.pop_back();
    return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)engine::decodePng(data, size);
    if (size < 4) return 0;
    if (data[0] % 4 == 0) {
        Bytes png = withChecksums(data + 1, size - 1);
        (void)engine::decodePng(png.data(), png.size());
        std::string error;
        std::optional<engine::DecodedPicture> any = engine::decodeAnyPng(png.data(), png.size(), error);
        if (any && any->rgba.size() != std::size_t(any->width) * std::size_t(any->height) * 4) std::abort();
        // The input's first chunk as one picture of a strip.
        (void)engine::decodePngStripChunk(png.data() + 8, png.size() - 8, 1 + data[1] % 24, 1 + data[2] % 24,
                                          data[3] % 4, 1 + data[3] % 8);
        return 0;
    }
    bool sound = false;
    Bytes png = builtPicture(data, size, sound);
    if (png.empty()) return 0;
    std::optional<engine::DecodedPicture> picture = engine::decodePng(png.data(), png.size());
    if (picture && picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4) std::abort();
    if (sound && (!picture || picture->width != 1 + data[1] % 24 || picture->height != 1 + data[2] % 24)) std::abort();
    return 0;
}
