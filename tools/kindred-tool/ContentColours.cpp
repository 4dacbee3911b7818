/*
 * Decodes every sprite of the packaged atlas to measure its colours, and draws contact sheets as
 * PNG files. measureAtlas comes first: it fills the cells and colours of an AtlasPictures, and
 * writeColourSheets then needs that same object together with the findings worked out from its
 * colours. Pixels are not kept after measuring, so the sheets decode each picture again from the
 * strip's bytes through AtlasPictures::picture. For each category the tiles are laid out in rows
 * on an RGB Sheet by drawTile, which writeSheet then packs into a PNG.
 */
#include "ContentColours.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include <libdeflate.h>
#include <nlohmann/json.hpp>

#include "platform/media/PngDecoder.h"
#include "platform/store/Files.h"
#include "platform/store/Resources.h"

namespace fs = std::filesystem;

namespace tool {

namespace {

constexpr const char* kAtlas = "Atlases/ImgBasePack";

// How the sheets show each colour name, in Colour's order.
constexpr std::uint32_t kSwatches[kColourCount] = {0xE53935, 0xFB8C00, 0xFDD835, 0x43A047, 0x1E88E5, 0x8E24AA,
                                                   0xF48FB1, 0x795548, 0x000000, 0xFFFFFF, 0x9E9E9E, 0xF5DEB3};
// Colours here are packed as 0xRRGGBB, the order Sheet::put takes them apart in.
constexpr std::uint32_t kGround = 0x2E3440;
constexpr std::uint32_t kMemberFault = 0xFF1744;
constexpr std::uint32_t kUnlistedFault = 0xFFEA00;
constexpr int kThumb = 64;  // a 128-pixel cell at half size
// Two thumbnails side by side with a margin of 6 pixels all round: 2 * 64 + 12 = 140 wide, 64 + 12
// = 76 high. The margin leaves room for the 3-pixel frame without touching either thumbnail.
constexpr int kTileWidth = 2 * kThumb + 12;
constexpr int kTileHeight = kThumb + 12;
constexpr int kPerRow = 8;

// An RGB canvas, three bytes a pixel, rows from the top without padding. Nothing here checks
// bounds, so callers must keep their coordinates inside width and height.
struct Sheet {
    int width, height;
    std::vector<std::uint8_t> rgb;

    Sheet(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {
        for (std::size_t i = 0; i < rgb.size(); i += 3) put(i, kGround);
    }
    // `i` is a byte offset into rgb, not a pixel number, and must be a multiple of 3.
    void put(std::size_t i, std::uint32_t colour) {
        rgb[i] = (colour >> 16) & 0xFF;
        rgb[i + 1] = (colour >> 8) & 0xFF;
        rgb[i + 2] = colour & 0xFF;
    }
    void pixel(int x, int y, std::uint32_t colour) { put((static_cast<std::size_t>(y) * width + x) * 3, colour); }
    // The border grows inwards, so the frame stays within the w by h rectangle and neighbouring
    // tiles are not overdrawn.
    void frame(int x0, int y0, int w, int h, std::uint32_t colour) {
        for (int t = 0; t < 3; ++t)
            for (int x = x0; x < x0 + w; ++x) {
                pixel(x, y0 + t, colour);
                pixel(x, y0 + h - 1 - t, colour);
            }
        for (int t = 0; t < 3; ++t)
            for (int y = y0; y < y0 + h; ++y) {
                pixel(x0 + t, y, colour);
                pixel(x0 + w - 1 - t, y, colour);
            }
    }
};

// Most significant byte first, as PNG stores its integers.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG chunk's length counts the data alone, while its checksum covers the type and the data.
// That is why the two are joined in `body` before the checksum is taken. `kind` must have four
// characters.
void chunk(std::vector<std::uint8_t>& out, const char* kind, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, libdeflate_crc32(0, body.data(), body.size()));
}

bool writeSheet(const Sheet& sheet, const fs::path& path) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < sheet.height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the row's bytes are stored unfiltered.
        rows.push_back(0);
        auto begin = sheet.rgb.begin() + static_cast<std::ptrdiff_t>(y) * sheet.width * 3;
        rows.insert(rows.end(), begin, begin + sheet.width * 3);
    }
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    if (!compressor) return false;
    // The buffer is first sized for the worst case, then cut to the length really written. The
    // compressor answers 0 when it fails, which leaves `packed` empty and is caught below.
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(compressor, rows.size()));
    packed.resize(libdeflate_zlib_compress(compressor, rows.data(), rows.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(compressor);
    if (packed.empty()) return false;

    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(sheet.width));
    put32(header, static_cast<std::uint32_t>(sheet.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing before the test brings out errors still held in the stream's buffer. A file that
    // did not open fails here too.
    return static_cast<bool>(out.flush());
}

// The picture at half size over the ground, and beside it the colour names
// the rule gave its pixels.
void drawTile(Sheet& sheet, const engine::DecodedPicture& picture, int tx, int ty) {
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    const std::vector<PixelName> names = namePixels(picture.rgba.data(), picture.width, picture.height, stride);
    // Rounded up so that the longer side fits in kThumb: 128 pixels give (128 + 63) / 64 = 2, 129
    // give 3, and 64 or fewer give 1, so small pictures are not enlarged.
    const int scale = std::max(1, (std::max(picture.width, picture.height) + kThumb - 1) / kThumb);
    for (int y = 0; y < kThumb && y * scale < picture.height; ++y)
        for (int x = 0; x < kThumb && x * scale < picture.width; ++x) {
            // Takes one source pixel for each thumbnail pixel, without averaging. The colour name
            // below is read at the same position, so both halves of the tile speak of the same
            // pixel.
            const std::uint8_t* p = picture.rgba.data() + static_cast<std::size_t>(y * scale) * stride + x * scale * 4;
            const double a = p[3] / 255.0;
            auto over = [&](int c, int shift) {
                // Straight alpha blended over the ground's matching channel; adding 0.5 rounds to
                // nearest instead of cutting off.
                return static_cast<std::uint32_t>(p[c] * a + ((kGround >> shift) & 0xFF) * (1 - a) + 0.5);
            };
            sheet.pixel(tx + 6 + x, ty + 6 + y, (over(0, 16) << 16) | (over(1, 8) << 8) | over(2, 0));
            const PixelName& name = names[static_cast<std::size_t>(y * scale) * picture.width + x * scale];
            if (name.counted) sheet.pixel(tx + 6 + kThumb + x, ty + 6 + y, kSwatches[static_cast<int>(name.nearest)]);
        }
}

}  // namespace

std::optional<engine::DecodedPicture> AtlasPictures::picture(const Cell& cell) const {
    // The chunk starts with its length and type, eight bytes before its data,
    // and ends with a four-byte checksum.
    if (cell.at < 8 || cell.bytes < 0 || cell.at + cell.bytes + 4 > static_cast<long long>(file.size()))
        return std::nullopt;
    // Widens the range from the data to the whole chunk: with `at` 100 and `bytes` 50 it starts at
    // 92 and takes 62 bytes, ending at 154, the end that the check above compares with the file
    // size.
    return engine::decodePngStripChunk(file.data() + cell.at - 8, static_cast<std::size_t>(cell.bytes) + 12, width,
                                       cell.h, cell.x, cell.w);
}

std::optional<AtlasPictures> measureAtlas(const std::string& root, std::vector<std::string>& faults) {
    const std::string indexFile = std::string(kAtlas) + ".json", pageFile = std::string(kAtlas) + ".png";
    std::optional<std::string> text = engine::Resources(root).loadText(kAtlas);
    // Through the file reader's checks: a FIFO or a device in the atlas's
    // place is a fault, never a hang.
    std::string error;
    std::optional<engine::files::Bytes> file = engine::files::readBytes((fs::path(root) / pageFile).string(), &error);
    AtlasPictures atlas;
    if (file) atlas.file = std::move(*file);
    const std::optional<engine::PngSize> size = engine::readPngSize(atlas.file.data(), atlas.file.size());
    if (!text || !size) {
        faults.push_back((text ? pageFile : indexFile) + ": " + (error.empty() ? "missing or damaged" : error) +
                         ", so no picture colour is checked");
        return std::nullopt;
    }
    // Must be set before the loop, since picture() passes the strip's width to the decoder.
    atlas.width = size->width;
    try {
        const nlohmann::json index = nlohmann::json::parse(*text);
        for (const nlohmann::json& sprite : index.at("sprites")) {
            const std::string name = sprite.value("name", std::string());
            // An absent `at` or `bytes` becomes -1, which picture() turns down, so the sprite is
            // reported as not decoding. A value of the wrong type throws instead and ends in the
            // handler below.
            const AtlasPictures::Cell cell{sprite.value("x", -1), sprite.value("w", -1), sprite.value("h", -1),
                                           sprite.value("at", -1LL), sprite.value("bytes", -1LL)};
            const std::optional<engine::DecodedPicture> picture = atlas.picture(cell);
            if (!picture) {
                faults.push_back(pageFile + ": the picture of \"" + name + "\" does not decode");
                return std::nullopt;
            }
            // Both maps are filled together, so a name with measured colours also has a cell.
            // writeColourSheets relies on this when it looks up cells.
            atlas.cells[name] = cell;
            atlas.colours[name] = measureColours(picture->rgba.data(), picture->width, picture->height,
                                                 static_cast<std::size_t>(picture->width) * 4);
        }
    } catch (const std::exception& e) {
        faults.push_back(indexFile + ": damaged: " + e.what());
        return std::nullopt;
    }
    return atlas;
}

bool writeColourSheets(const std::string& dir, const CategoryBank& bank, const AtlasPictures& atlas,
                       const std::vector<ColourFinding>& findings) {
    // The error is not examined here: if the folder cannot be made, writing the sheets into it
    // fails and is reported there.
    std::error_code ec;
    fs::create_directories(dir, ec);
    bool written = true;
    for (const ColourCategory& colourCategory : kColourCategories) {
        const auto& categories = bank.categories();
        auto found = std::find_if(categories.begin(), categories.end(),
                                  [&](const Category& c) { return c.key == colourCategory.key; });
        // A colour category that the bank does not hold gets no sheet, and this does not count as
        // a failure.
        if (found == categories.end()) continue;
        struct Tile {
            std::string name;
            double share;
            std::uint32_t frame;  // 0: none
        };
        std::vector<Tile> members, unlisted;
        auto faulted = [&](ColourFinding::Kind kind, const std::string& card) {
            return std::any_of(findings.begin(), findings.end(), [&](const ColourFinding& f) {
                return f.kind == kind && f.category == found->key && f.card == card;
            });
        };
        for (int card : found->members) {
            const std::string& name = bank.cards()[card];
            auto measured = atlas.colours.find(name);
            // Word cards and pictures without a measurement have nothing to draw, so they are left
            // out.
            if (!bank.isPicture(card) || measured == atlas.colours.end()) continue;
            members.push_back({name, measured->second.couldBe(colourCategory.colour),
                               faulted(ColourFinding::kNotItsColour, name) ? kMemberFault : 0});
        }
        // Stable, so members with equal shares keep the bank's order and the output does not vary
        // between runs.
        std::stable_sort(members.begin(), members.end(),
                         [](const Tile& a, const Tile& b) { return a.share < b.share; });
        for (const ColourFinding& f : findings)
            if (f.kind == ColourFinding::kUnlisted && f.category == found->key)
                unlisted.push_back({f.card, f.shares[colourCategory.colour], kUnlistedFault});
        // Rounds up to whole rows: 9 members give (9 + 7) / 8 = 2.
        const int memberRows = (static_cast<int>(members.size()) + kPerRow - 1) / kPerRow;
        const int unlistedRows = (static_cast<int>(unlisted.size()) + kPerRow - 1) / kPerRow;
        // At least one row, so a category without tiles still gives a valid picture. The extra 8
        // pixels are the gap between the two groups: 9 members and 3 unlisted make 3 rows, 3 * 76
        // + 8 = 236 high.
        Sheet sheet(kPerRow * kTileWidth, std::max(1, memberRows + unlistedRows) * kTileHeight + 8);
        std::printf("%s/%s.png:", dir.c_str(), found->key.c_str());
        auto lay = [&](const std::vector<Tile>& tiles, int firstRow, const char* what) {
            std::printf("\n  %s:", what);
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                const int tx = static_cast<int>(i % kPerRow) * kTileWidth;
                // The second group moves down by the gap only when members stand above it. With
                // two member rows, unlisted tile 10 lands in column 2, row 3: tx = 280, ty = 3 *
                // 76 + 8 = 236.
                const int ty = (firstRow + static_cast<int>(i / kPerRow)) * kTileHeight + (firstRow > 0 ? 8 : 0);
                // at() throws for a name without a cell, so the findings must come from this
                // atlas's colours. A picture that does not decode leaves its tile blank, though
                // its frame and printed name still appear.
                if (auto picture = atlas.picture(atlas.cells.at(tiles[i].name))) drawTile(sheet, *picture, tx, ty);
                if (tiles[i].frame) sheet.frame(tx, ty, kTileWidth, kTileHeight, tiles[i].frame);
                std::printf("%s %s %.0f%%", i == 0 ? "" : ",", tiles[i].name.c_str(), 100 * tiles[i].share);
            }
        };
        lay(members, 0, "members");
        lay(unlisted, memberRows, "unlisted");
        std::printf("\n");
        // One failed sheet does not stop the rest; it only turns the final answer to false.
        if (!writeSheet(sheet, fs::path(dir) / (found->key + ".png"))) {
            std::fprintf(stderr, "content colours: cannot write %s/%s.png\n", dir.c_str(), found->key.c_str());
            written = false;
        }
    }
    return written;
}

}  // namespace tool
