// PNG decoding for textures: every row filter, a file libpng wrote, the kinds
// left to the renderer's own loader, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/PngDecoder.h"
#include "platform/media/PngFiles.h"

using engine::decodePng;

namespace {

// Neighbouring bytes differ, so that every filter has work.
std::vector<std::uint8_t> pattern(int w, int h) {
    // Four bytes a pixel, rows from the top without padding. The libpng file below was made from
    // these formulas, so changing them means making that file again.
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The casts wrap modulo 256, also for negative values. Pixel x = 1, y = 2 is 54, 103,
            // 58 ^ 0x5a = 96, 217; at x = 36, y = 22 the alpha sum is -663 and is stored as 105.
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 40 + y * 7);
            p[1] = std::uint8_t(y * 50 + x * x * 3);
            p[2] = std::uint8_t((x * y * 29) ^ 0x5a);
            p[3] = std::uint8_t(255 - x * 20 - y * 9);
        }
    return rgba;
}

std::optional<engine::DecodedPicture> decode(const std::vector<std::uint8_t>& bytes) {
    return decodePng(bytes.data(), bytes.size());
}

}  // namespace

// pngfiles::rgba filters the rows and decode must undo it exactly. The files also have their image
// data in two chunks with a text chunk between them, so every case checks that the decoder joins
// the parts and skips the text.
TEST(PngDecoder, EveryRowFilterGivesBackThePixels) {
    const int w = 37, h = 23;
    const std::vector<std::uint8_t> pixels = pattern(w, h);
    // Filters repeat down the rows. A single one also covers row 0, where the row above counts as
    // zeros. In "mixed" 23 rows use each filter at least four times, always after a row filtered
    // differently, which fails if a decoder predicts from filtered bytes instead of restored ones.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"none", {0}}, {"sub", {1}}, {"up", {2}}, {"average", {3}}, {"Paeth", {4}}, {"mixed", {4, 0, 3, 1, 2}},
    };
    for (const auto& [name, filters] : cases) {
        auto picture = decode(pngfiles::rgba(w, h, pixels, filters));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->width, w) << name;
        EXPECT_EQ(picture->height, h) << name;
        EXPECT_EQ(picture->rgba, pixels) << name;
    }
}

// The other files here come from PngFiles.h, where a misreading of the format could be shared with
// the decoder. This one was written by another encoder and has to give the same pixels as
// pattern().
TEST(PngDecoder, AFileLibpngWroteDecodesToItsPixels) {
    // 6 x 5 of pattern(), rows filtered sub, then Paeth, by libpng 1.6's own choice.
    const std::vector<std::uint8_t> file = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x00, 0x66, 0x58, 0x9d, 0xe6, 0x00,
        0x00, 0x00, 0x6b, 0x49, 0x44, 0x41, 0x54, 0x08, 0x99, 0x35, 0xc9, 0xa1, 0x0d, 0x02, 0x41, 0x10, 0x86,
        0xd1, 0x21, 0x47, 0xf2, 0x67, 0xd4, 0xaa, 0x11, 0x97, 0x55, 0xe7, 0x46, 0x93, 0xd0, 0x0c, 0x2d, 0xd0,
        0x06, 0x6d, 0xa0, 0x4f, 0x6d, 0x0b, 0x57, 0x02, 0x4d, 0x20, 0xce, 0x0c, 0xfa, 0x93, 0x60, 0xb8, 0x67,
        0xdf, 0xc9, 0xec, 0xf6, 0xcd, 0xc9, 0x2a, 0xdd, 0x2a, 0x9b, 0x55, 0x86, 0x55, 0x76, 0xab, 0xb3, 0x2e,
        0x86, 0xa6, 0x0f, 0xf2, 0x19, 0xb5, 0x81, 0x62, 0x41, 0xfd, 0xc9, 0x3f, 0x66, 0xe4, 0x2f, 0xd4, 0x76,
        0x14, 0x1b, 0xea, 0xe3, 0x88, 0x81, 0x7c, 0x47, 0xed, 0x8e, 0x62, 0x45, 0xfd, 0x7d, 0xc4, 0x82, 0x7c,
        0x43, 0x6d, 0x45, 0xf1, 0x40, 0xfd, 0xca, 0x0f, 0x20, 0x48, 0x2c, 0x50, 0x98, 0x66, 0xa2, 0xda, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
    };
    auto picture = decode(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 6);
    EXPECT_EQ(picture->height, 5);
    EXPECT_EQ(picture->rgba, pattern(6, 5));
}

TEST(PngDecoder, OtherKindsAreLeftToTheRenderer) {
    // One filter byte and 16 more, which is exactly two pixels of 16-bit RGBA. The kinds with
    // smaller pixels get more data than their row needs.
    const std::vector<std::uint8_t> oneRow = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::pair<const char*, pngfiles::Header> cases[] = {
        {"rgb", {2, 1, 8, 2, 0}},          {"palette", {2, 1, 8, 3, 0}},    {"grey", {2, 1, 8, 0, 0}},
        {"16-bit rgba", {2, 1, 16, 6, 0}}, {"interlaced", {2, 1, 8, 6, 1}},
    };
    for (const auto& [name, header] : cases) EXPECT_FALSE(decode(pngfiles::file(header, oneRow))) << name;
    pngfiles::Header rgba8{2, 1, 8, 6, 0};
    // The counter-check: 9 bytes are a filter byte and two 8-bit RGBA pixels. Since this file
    // decodes, neither the writer nor the tiny size explains why the others are declined.
    EXPECT_TRUE(decode(pngfiles::file(rgba8, std::vector<std::uint8_t>(oneRow.begin(), oneRow.begin() + 9))))
        << "the same row as 8-bit RGBA";
}

TEST(PngDecoder, DamagedOrOversizedFilesDecodeToNothing) {
    const int w = 16, h = 16;
    const std::vector<std::uint8_t> good = pngfiles::rgba(w, h, pattern(w, h), {4, 1});
    // The undamaged file must decode first, otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(decode(good));
    const std::size_t header = 8 + 8, idat = 8 + 25 + 8;  // where IHDR's and the first IDAT's data start
    // Works on a copy, so each change starts from the good file and none of them add up.
    auto damaged = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // 16 rows of 65 bytes, all zero but the first row's filter byte. The file is packed after that
    // byte is set, so checksums and sizes are right and only the filter number is wrong; 5 is the
    // first one past Paeth.
    auto filtered = [&](std::uint8_t filter) {
        std::vector<std::uint8_t> scanlines(std::size_t(h) * (w * 4 + 1), 0);
        scanlines[0] = filter;
        return pngfiles::file({std::uint32_t(w), std::uint32_t(h)}, scanlines);
    };
    // The last 12 bytes are the whole end chunk: length, type and checksum, with no data. The
    // header flip turns width 16 into 17 under an old checksum. One row short is 975 bytes instead
    // of 1040. The 8000 x 8000 header asks for 256 million bytes of pixels from five bytes of
    // scanlines, which should be refused from the sizes.
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"not a png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"empty", {}},
        {"cut in the image data", std::vector<std::uint8_t>(good.begin(), good.begin() + idat + 10)},
        {"no end chunk", std::vector<std::uint8_t>(good.begin(), good.end() - 12)},
        {"a flipped image byte", damaged([&](auto& b) { b[idat + 5] ^= 0x40; })},
        {"a flipped header byte", damaged([&](auto& b) { b[header + 3] ^= 0x01; })},
        {"an unknown row filter", filtered(5)},
        {"image data one row short", pngfiles::file({16, 16}, std::vector<std::uint8_t>(15 * 65, 0))},
        {"wider than the limit", pngfiles::file({8193, 1}, std::vector<std::uint8_t>(8193 * 4 + 1, 0))},
        {"more pixels than its data could hold", pngfiles::file({8000, 8000}, {0, 0, 0, 0, 0})},
        {"an unknown critical chunk",
         [&] {
             // Byte 33 is the end of the header chunk, so the strange chunk stands before the
             // image data with a valid checksum. Its capital first letter marks it as critical,
             // which a decoder may not skip; the small t of tEXt marks a chunk it may.
             std::vector<std::uint8_t> bytes(good.begin(), good.begin() + 33);
             std::vector<std::uint8_t> odd = pngfiles::chunk("ABCD", {1, 2, 3});
             bytes.insert(bytes.end(), odd.begin(), odd.end());
             bytes.insert(bytes.end(), good.begin() + 33, good.end());
             return bytes;
         }()},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(decode(bytes)) << name;
    // The length claims ten bytes, so the pointer itself has to be checked before the signature is
    // read.
    EXPECT_FALSE(decodePng(nullptr, 10));
    EXPECT_FALSE(engine::decodePngFile("/nonexistent/kindred.png"));
}
