// Pictures of every kind through libpng: the kinds the fast decoder leaves,
// screenshots written and read back, and damaged files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <libdeflate.h>

#include "platform/media/PngCodec.h"
#include "platform/media/PngFiles.h"

using engine::decodeAnyPng;
using engine::DecodedPicture;

namespace {

// A file as any encoder writes it: the image data in one chunk, after
// `before` (a palette, say). The test files' own writer splits the data
// around a text chunk, which the fast decoder reads and libpng refuses.
std::vector<std::uint8_t> plainFile(const pngfiles::Header& header, const std::vector<std::uint8_t>& scanlines,
                                    const std::vector<std::vector<std::uint8_t>>& before = {}) {
    // Borrow only the signature and the header chunk from pngfiles::file. That is 8 bytes plus 25
    // (length 4, type 4, data 13, checksum 4), so the copy stops at byte 33, and the image data
    // that follows there is dropped and packed again below.
    std::vector<std::uint8_t> split = pngfiles::file(header, scanlines);
    std::vector<std::uint8_t> out(split.begin(), split.begin() + 8 + 25);
    // These chunks have to sit between IHDR and IDAT: PNG wants a palette before the image data,
    // and tRNS after the palette it refers to. They are copied in the order given, so the caller
    // must list PLTE first.
    for (const auto& c : before) out.insert(out.end(), c.begin(), c.end());
    libdeflate_compressor* deflater = libdeflate_alloc_compressor(6);
    // The buffer starts at the largest size the compressor could need, so the call below cannot
    // run out of room. It is then cut to the length really written, because the chunk's length
    // field and checksum are taken from the vector's size.
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(deflater, scanlines.size()));
    packed.resize(libdeflate_zlib_compress(deflater, scanlines.data(), scanlines.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(deflater);
    for (const auto& c : {pngfiles::chunk("IDAT", packed), pngfiles::chunk("IEND", {})})
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

// Passes a vector on as pointer and length. An empty vector gives length 0 with a pointer that may
// be null, and the "empty" case below relies on that being refused.
std::optional<DecodedPicture> decodeAny(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return decodeAnyPng(bytes.data(), bytes.size(), error);
}

}  // namespace

// Each case is one row of two pixels, packed by plainFile and compared with the RGBA bytes
// expected from it. Kinds without alpha must come out with 255, and grey must be repeated into
// red, green and blue.
TEST(PngCodec, OtherKindsReadAsStraightRgba) {
    struct Case {
        const char* name;
        pngfiles::Header header;
        std::vector<std::uint8_t> scanlines;
        std::vector<std::uint8_t> rgba;
        std::vector<std::vector<std::uint8_t>> before = {};
    };
    // Scanlines begin with filter byte 0. In the palette case the indices are 1 then 0: entry 1 is
    // 9, 8, 7 and has no tRNS value, so its alpha is 255, while entry 0 is 250, 100, 0 with alpha
    // 60. The interlaced row has two filter bytes, since each Adam7 pass that holds pixels filters
    // its own rows.
    const Case cases[] = {
        {"rgb", {2, 1, 8, 2, 0}, {0, 10, 20, 30, 40, 50, 60}, {10, 20, 30, 255, 40, 50, 60, 255}},
        {"palette with transparency",
         {2, 1, 8, 3, 0},
         {0, 1, 0},
         {9, 8, 7, 255, 250, 100, 0, 60},
         {pngfiles::chunk("PLTE", {250, 100, 0, 9, 8, 7}), pngfiles::chunk("tRNS", {60})}},
        {"grey", {2, 1, 8, 0, 0}, {0, 7, 200}, {7, 7, 7, 255, 200, 200, 200, 255}},
        {"grey and alpha", {2, 1, 8, 4, 0}, {0, 90, 255, 30, 128}, {90, 90, 90, 255, 30, 30, 30, 128}},
        // Only black, white and clear: libpng treats 16-bit samples as linear light.
        {"16-bit rgba",
         {2, 1, 16, 6, 0},
         {0, 0xff, 0xff, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0},
         {255, 0, 255, 255, 0, 0, 0, 0}},
        // Adam7: the first pixel is the first pass's, the second the sixth pass's.
        {"interlaced", {2, 1, 8, 6, 1}, {0, 1, 2, 3, 4, 0, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = plainFile(c.header, c.scanlines, c.before);
        // The fast decoder has to decline the file first. If it began to accept one of these
        // kinds, the case would no longer show that the kind needs decodeAnyPng.
        ASSERT_FALSE(engine::decodePng(file.data(), file.size())) << c.name << ": the fast decoder reads it";
        std::string error;
        std::optional<DecodedPicture> picture = decodeAny(file, error);
        ASSERT_TRUE(picture) << c.name << ": " << error;
        EXPECT_EQ(picture->width, 2) << c.name;
        EXPECT_EQ(picture->height, 1) << c.name;
        EXPECT_EQ(picture->rgba, c.rgba) << c.name;
    }
}

// Pixels go through encodePng and back in memory, then through a real file, and after that the
// calls that must fail are tried. Alpha varies as well, so a writer that dropped or premultiplied
// it would be noticed.
TEST(PngCodec, AScreenshotReadsBackAsItsPixels) {
    const int w = 13, h = 7;
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    // The cast keeps the low 8 bits: byte 5 is 185 + 1 = 186, and byte 7 is 259 + 1 = 260, stored
    // as 4. Without the i / 5 term the values would repeat after 256 bytes; with it byte 256 is 51
    // where byte 0 is 0.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 37 + i / 5);
    std::string error;
    std::optional<std::vector<std::uint8_t>> png = engine::encodePng(rgba, w, h, error);
    ASSERT_TRUE(png) << error;
    // The fast decoder reads what the game writes, pixel for pixel.
    std::optional<DecodedPicture> fast = engine::decodePng(png->data(), png->size());
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->rgba, rgba);

    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kindred-png-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(engine::writePngFile(path, rgba, w, h, error)) << error;
    std::optional<DecodedPicture> read = engine::readPngFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, w);
    EXPECT_EQ(read->rgba, rgba);

    // 13 x 8 pixels need 416 bytes and the buffer holds 364, so the encoder must compare the sizes
    // before it reads any rows.
    EXPECT_FALSE(engine::encodePng(rgba, w, h + 1, error)) << "fewer pixels than the size says";
    // The parent folder does not exist, and writePngFile is expected to fail rather than create
    // it.
    EXPECT_FALSE(engine::writePngFile((dir / "no-such-folder" / "shot.png").string(), rgba, w, h, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::readPngFile((dir / "missing.png").string(), error));
    std::filesystem::remove_all(dir);
}

TEST(PngCodec, DamagedOrOversizedFilesReadAsNothingWithAReason) {
    const std::vector<std::uint8_t> good = plainFile({2, 1, 8, 2, 0}, {0, 1, 2, 3, 4, 5, 6});
    // Offset of the first byte of image data: signature 8, header chunk 25, then the IDAT chunk's
    // own length and type, 8. It holds only because plainFile was given no chunks to put before
    // IDAT.
    const std::size_t idat = 8 + 25 + 8;
    std::vector<std::uint8_t> flipped = good;
    // The first two data bytes are the zlib header, so this changes the compressed data behind it.
    // The chunk's checksum is left as it was and no longer matches.
    flipped[idat + 2] ^= 0x40;
    // The cut file ends after 3 bytes of image data, although its length field promises more. The
    // wide file is complete, with 8193 x 3 bytes and one filter byte, so its width is the only
    // thing to refuse.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"not a png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"empty", {}},
        {"cut in the image data", std::vector<std::uint8_t>(good.begin(), good.begin() + idat + 3)},
        {"a flipped image byte", flipped},
        {"wider than the limit", plainFile({8193, 1, 8, 2, 0}, std::vector<std::uint8_t>(8193 * 3 + 1, 0))},
    };
    for (const auto& [name, bytes] : cases) {
        // A new string for each case, so that a message left by the case before cannot pass for
        // this one's reason.
        std::string error;
        EXPECT_FALSE(decodeAny(bytes, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}
