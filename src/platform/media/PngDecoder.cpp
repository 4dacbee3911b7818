/*
 * Decodes 8-bit RGBA PNG data, either a whole file or a single IDAT chunk of a strip. Both routes
 * verify checksums, refuse sizes the compressed data could not fill, inflate into a buffer that
 * still has a filter byte before each row, and then let unfilter restore the pixels in that same
 * buffer. The whole-file route trims the buffer and returns it, while the strip route copies the
 * wanted columns out.
 */
#include "platform/media/PngDecoder.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include <libdeflate.h>

#include "platform/store/Files.h"

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

bool sideFits(std::uint32_t side) { return side > 0 && side <= std::uint32_t(kMaxPngSide); }

// Deflate packs at most 1032 bytes into one: a header promising more pixels
// than its file can hold is damaged, and is refused before any allocation.
bool couldHold(std::size_t compressed, std::size_t bytes) { return bytes / 1032 <= compressed; }

// Undoes the row filters in place: row y arrives at y * (stride + 1) behind
// its filter byte and leaves at y * stride. Each byte is read before the
// write that could cover it, and the row above is already in its final place.
bool unfilter(std::uint8_t* buffer, std::size_t stride, std::size_t rows) {
    constexpr std::size_t bpp = 4;
    // With a stride of 8, row 1 has its filter byte at 9 and its data from 10, and leaves at 8;
    // row 2 has data from 19 and leaves at 16. Reading stays y + 1 bytes ahead of writing, so rows
    // must be taken from the top down.
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* in = buffer + y * (stride + 1);
        const std::uint8_t filter = *in++;
        std::uint8_t* out = buffer + y * stride;
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        switch (filter) {
            case 0:
                // Source and destination overlap, in row 0 by all but one byte, so memcpy would
                // not do.
                std::memmove(out, in, stride);
                break;
            case 1:
                // The left neighbour is the same channel one pixel back, taken from the output
                // because the filter refers to restored bytes. Sums wrap at 256, as the cast does.
                for (std::size_t x = 0; x < stride; ++x) out[x] = std::uint8_t(in[x] + (x >= bpp ? out[x - bpp] : 0));
                break;
            case 2:
                // The first row has no row above; it counts as zeros, which leaves the bytes as
                // they are.
                if (!up) {
                    std::memmove(out, in, stride);
                    break;
                }
                for (std::size_t x = 0; x < stride; ++x) out[x] = std::uint8_t(in[x] + up[x]);
                break;
            case 3:
                for (std::size_t x = 0; x < stride; ++x) {
                    // Added as unsigned so that the carry survives the halving: 200 and 101 give
                    // 150, where a byte sum would wrap to 45 and give 22.
                    unsigned left = x >= bpp ? out[x - bpp] : 0, above = up ? up[x] : 0;
                    out[x] = std::uint8_t(in[x] + ((left + above) >> 1));
                }
                break;
            case 4:
                for (std::size_t x = 0; x < stride; ++x) {
                    int a = x >= bpp ? out[x - bpp] : 0, b = up ? up[x] : 0, c = up && x >= bpp ? up[x - bpp] : 0;
                    // The Paeth predictor picks the neighbour nearest to a + b - c. With a = 10, b
                    // = 20 and c = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
                    // Ties must go to a, then b, then c, or the pixels differ from what the
                    // encoder filtered.
                    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    int predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    out[x] = std::uint8_t(in[x] + predictor);
                }
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// The chunks are checked and walked by hand, the image data inflated in one call.
std::optional<DecodedPicture> decodePng(const std::uint8_t* data, std::size_t size) {
    // 33 bytes are the signature and a complete header chunk, the least that can be looked at.
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return std::nullopt;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> compressed;
    bool header = false, end = false;
    for (std::size_t at = 8; !end;) {
        // The position never passes size, because the length check below keeps the whole chunk
        // inside the data; the subtraction therefore cannot wrap.
        if (size - at < 12) return std::nullopt;
        const std::uint32_t length = bigEndian(data + at);
        if (length > size - at - 12) return std::nullopt;
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = type + 4;
        // The checksum covers the type and the data but not the length field, hence length + 4
        // bytes from the type.
        if (libdeflate_crc32(0, type, length + 4) != bigEndian(body + length)) return std::nullopt;
        auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (!header) {
            // The header must come first. A second one later falls through to the critical chunk
            // case and is refused.
            if (!is("IHDR") || length != 13) return std::nullopt;
            width = bigEndian(body);
            height = bigEndian(body + 4);
            const bool rgba8 = body[8] == 8 && body[9] == 6 && body[10] == 0 && body[11] == 0 && body[12] == 0;
            if (!rgba8 || !sideFits(width) || !sideFits(height)) return std::nullopt;
            header = true;
        } else if (is("IDAT")) {
            // The IDAT chunks form one zlib stream that may be cut anywhere, so they are joined
            // before inflating.
            compressed.insert(compressed.end(), body, body + length);
        } else if (is("IEND")) {
            end = true;
        } else if (!(type[0] & 0x20) && !is("PLTE")) {
            // A lowercase first letter (bit 0x20) marks a chunk that may be skipped. PLTE is
            // critical by its letter, but RGBA pixels do not need it.
            return std::nullopt;  // a critical chunk this reader does not know
        }
        at += 12 + std::size_t(length);
    }
    const std::size_t stride = std::size_t(width) * 4;
    const std::size_t filtered = std::size_t(height) * (stride + 1);
    // For 100 x 100 pixels filtered is 40,100 bytes, and 40,100 / 1032 is 38, so fewer than 38
    // compressed bytes are refused.
    if (!couldHold(compressed.size(), filtered)) return std::nullopt;
    DecodedPicture out;
    out.rgba.resize(filtered);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return std::nullopt;
    std::size_t produced = 0;
    libdeflate_result result = libdeflate_zlib_decompress(inflater, compressed.data(), compressed.size(),
                                                          out.rgba.data(), filtered, &produced);
    libdeflate_free_decompressor(inflater);
    // The inflated size must match exactly, since unfilter walks all rows without checking bounds.
    if (result != LIBDEFLATE_SUCCESS || produced != filtered || !unfilter(out.rgba.data(), stride, height))
        return std::nullopt;
    // The restored rows are packed at the front; this drops the one spare byte per row left at the
    // end.
    out.rgba.resize(std::size_t(height) * stride);
    out.width = int(width);
    out.height = int(height);
    return out;
}

std::optional<PngSize> readPngSize(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return std::nullopt;
    const std::uint8_t* type = data + 12;
    const std::uint8_t* body = data + 16;
    if (bigEndian(data + 8) != 13 || std::memcmp(type, "IHDR", 4) != 0) return std::nullopt;
    // 17 bytes are the type and the 13 of header data; the checksum follows them.
    if (libdeflate_crc32(0, type, 17) != bigEndian(body + 13)) return std::nullopt;
    const std::uint32_t width = bigEndian(body), height = bigEndian(body + 4);
    const bool rgba8 = body[8] == 8 && body[9] == 6 && body[10] == 0 && body[11] == 0 && body[12] == 0;
    if (!rgba8 || !sideFits(width) || height == 0 || height > 0x7FFFFFFFu) return std::nullopt;
    return PngSize{int(width), int(height)};
}

std::optional<DecodedPicture> decodePngStripChunk(const std::uint8_t* chunk, std::size_t size, int width, int rows,
                                                  int x, int w) {
    if (!chunk || size < 12 || width <= 0 || rows <= 0 || rows > kMaxPngSide || x < 0 || w <= 0 || x + w > width ||
        width > kMaxPngSide)
        return std::nullopt;
    const std::uint32_t length = bigEndian(chunk);
    // The length must account for the whole chunk, which also keeps the checksum read below inside
    // it.
    if (length != size - 12 || std::memcmp(chunk + 4, "IDAT", 4) != 0) return std::nullopt;
    if (libdeflate_crc32(0, chunk + 4, length + 4) != bigEndian(chunk + 8 + length)) return std::nullopt;
    const std::size_t stride = std::size_t(width) * 4;
    const std::size_t filtered = std::size_t(rows) * (stride + 1);
    if (!couldHold(length, filtered)) return std::nullopt;
    // An empty final block closes the run that the full flush left open.
    std::vector<std::uint8_t> run(chunk + 8, chunk + 8 + length);
    // A full flush ends on a byte boundary, so whole bytes can be appended.
    run.push_back(0x03);
    run.push_back(0x00);
    std::vector<std::uint8_t> buffer(filtered);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return std::nullopt;
    // The run is raw deflate without a zlib header. With a null last argument libdeflate reports
    // an error unless the output is filled exactly.
    libdeflate_result result =
        libdeflate_deflate_decompress(inflater, run.data(), run.size(), buffer.data(), filtered, nullptr);
    libdeflate_free_decompressor(inflater);
    // The chunk's first row is restored as having no row above, so it must not be filtered against
    // the preceding picture.
    if (result != LIBDEFLATE_SUCCESS || !unfilter(buffer.data(), stride, std::size_t(rows))) return std::nullopt;
    DecodedPicture out;
    out.width = w;
    out.height = rows;
    out.rgba.resize(std::size_t(w) * 4 * std::size_t(rows));
    // With width 100, x 10 and w 20, row y is 80 bytes copied from y * 400 + 40 to y * 80.
    for (int y = 0; y < rows; ++y)
        std::memcpy(&out.rgba[std::size_t(y) * std::size_t(w) * 4],
                    &buffer[std::size_t(y) * stride + std::size_t(x) * 4], std::size_t(w) * 4);
    return out;
}

std::optional<DecodedPicture> decodePngFile(const std::string& path) {
    std::optional<files::Bytes> bytes = files::readBytes(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    return decodePng(bytes->data(), bytes->size());
}

}  // namespace engine
