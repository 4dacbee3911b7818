// PNG files for tests, written by hand so that a test can choose each row's
// filter and any header field, and damage what it likes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <libdeflate.h>

namespace pngfiles {

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

inline std::vector<std::uint8_t> chunk(const char* type, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out;
    put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, std::uint32_t(libdeflate_crc32(0, out.data() + 4, body.size() + 4)));
    return out;
}

struct Header {
    std::uint32_t width = 1, height = 1;
    std::uint8_t depth = 8, colourType = 6, interlace = 0;
};

// A file of `header` whose image data is `scanlines` (filter bytes included), compressed.
inline std::vector<std::uint8_t> file(const Header& header, const std::vector<std::uint8_t>& scanlines) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, header.width);
    put32(ihdr, header.height);
    ihdr.insert(ihdr.end(), {header.depth, header.colourType, 0, 0, header.interlace});
    auto append = [&](const std::vector<std::uint8_t>& c) { out.insert(out.end(), c.begin(), c.end()); };
    append(chunk("IHDR", ihdr));
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(deflater, scanlines.size()));
    packed.resize(libdeflate_zlib_compress(deflater, scanlines.data(), scanlines.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(deflater);
    // Two image chunks, as long files have many.
    std::size_t half = packed.size() / 2;
    append(chunk("IDAT", std::vector<std::uint8_t>(packed.begin(), packed.begin() + std::ptrdiff_t(half))));
    append(chunk("tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'}));
    append(chunk("IDAT", std::vector<std::uint8_t>(packed.begin() + std::ptrdiff_t(half), packed.end())));
    append(chunk("IEND", {}));
    return out;
}

// 8-bit RGBA pixels, row y filtered with filters[y % filters.size()] (0 none,
// 1 sub, 2 up, 3 average, 4 Paeth).
inline std::vector<std::uint8_t> rgba(int w, int h, const std::vector<std::uint8_t>& pixels,
                                      const std::vector<int>& filters = {0}) {
    const std::size_t stride = std::size_t(w) * 4;
    std::vector<std::uint8_t> scanlines;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = pixels.data() + std::size_t(y) * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        int filter = filters[std::size_t(y) % filters.size()];
        scanlines.push_back(std::uint8_t(filter));
        for (std::size_t x = 0; x < stride; ++x) {
            int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = up && x >= 4 ? up[x - 4] : 0;
            int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            int predictor[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            scanlines.push_back(std::uint8_t(row[x] - predictor[filter]));
        }
    }
    return file({std::uint32_t(w), std::uint32_t(h)}, scanlines);
}

// A strip as the atlas builder writes it: pictures of `w` pixels a row,
// stacked, each one's rows (unfiltered) the data of an IDAT chunk of its own
// that ends byte-aligned (here: stored deflate blocks, none final), between a
// chunk holding the zlib header and one holding the stream's end.
struct Strip {
    std::vector<std::uint8_t> file;
    std::vector<std::size_t> at, bytes;  // each picture's chunk data in `file`
};

inline Strip strip(int w, const std::vector<std::vector<std::uint8_t>>& pictures) {
    Strip out;
    out.file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::size_t height = 0;
    for (const auto& p : pictures) height += p.size() / (std::size_t(w) * 4);
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, std::uint32_t(w));
    put32(ihdr, std::uint32_t(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    auto append = [&](const std::vector<std::uint8_t>& c) { out.file.insert(out.file.end(), c.begin(), c.end()); };
    append(chunk("IHDR", ihdr));
    append(chunk("IDAT", {0x78, 0x01}));
    std::vector<std::uint8_t> all;
    for (const auto& p : pictures) {
        std::vector<std::uint8_t> rows;
        for (std::size_t y = 0; y < p.size() / (std::size_t(w) * 4); ++y) {
            rows.push_back(0);
            rows.insert(rows.end(), p.begin() + std::ptrdiff_t(y * w * 4), p.begin() + std::ptrdiff_t((y + 1) * w * 4));
        }
        all.insert(all.end(), rows.begin(), rows.end());
        std::vector<std::uint8_t> stored = {0x00, std::uint8_t(rows.size()), std::uint8_t(rows.size() >> 8),
                                            std::uint8_t(~rows.size()), std::uint8_t(~rows.size() >> 8)};
        stored.insert(stored.end(), rows.begin(), rows.end());
        out.at.push_back(out.file.size() + 8);
        out.bytes.push_back(stored.size());
        append(chunk("IDAT", stored));
    }
    std::vector<std::uint8_t> end = {0x03, 0x00};
    put32(end, std::uint32_t(libdeflate_adler32(1, all.data(), all.size())));
    append(chunk("IDAT", end));
    append(chunk("IEND", {}));
    return out;
}

}  // namespace pngfiles
