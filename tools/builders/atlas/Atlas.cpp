/*
 * Turns the sprite list into cell-sized pictures and into the JSON text that locates them.
 * buildAtlas renders each entry through the font and passes the result to fitToCell, gathering
 * failures so that one run reports them together. atlasIndexJson then joins sprites, cells and PNG
 * spans purely by position. The strip therefore has to be written from the atlas's pictures, in
 * unchanged order, before the index can be made.
 */
#include "Atlas.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>

namespace {

// Enough to see the pattern of a bad list without burying the build log.
constexpr int kListedFailures = 40;

}  // namespace

Image fitToCell(const Image& glyph, int cell) {
    Image out(cell, cell);
    Rect visible = opaqueBounds(glyph);
    if (visible.w == 0) return out;
    int offX = (cell - glyph.width) / 2;
    int offY = (cell - glyph.height) / 2;
    bool fits = visible.x + offX >= 0 && visible.y + offY >= 0 && visible.x + visible.w + offX <= cell &&
                visible.y + visible.h + offY <= cell;
    // The offsets go negative when the glyph is larger than the cell: 136 wide in 128 gives offX =
    // -4, so the plain copy is possible only if the visible part starts at x 4 or later and ends
    // by x 132. copyArea does not clip, hence the test on all four sides.
    if (fits)
        copyArea(glyph, visible, out, visible.x + offX, visible.y + offY);
    else
        drawScaled(glyph, {0, 0, glyph.width, glyph.height}, out, 0, 0, cell);
    return out;
}

Atlas buildAtlas(const std::vector<SpriteEntry>& sprites, EmojiFont& font, const AtlasOptions& options,
                 const std::string& listPath) {
    if (sprites.empty()) throw std::runtime_error(listPath + ": lists no sprite");
    int count = static_cast<int>(sprites.size());
    // Multiplied in 64 bits so that i * options.cell below stays within int; at cell 128 the limit
    // is 16777215 sprites.
    if (static_cast<long long>(count) * options.cell > 0x7FFFFFFF)
        throw std::runtime_error(listPath + ": " + std::to_string(count) + " sprites are too many for one strip");

    Atlas atlas;
    std::ostringstream failures;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const SpriteEntry& sprite = sprites[i];
        atlas.cells.push_back({0, i * options.cell, options.cell, options.cell});
        std::string error;
        std::optional<Image> glyph = font.render(sprite.codepoints, error);
        if (glyph && opaqueBounds(*glyph).w == 0) {
            glyph.reset();
            error = "the emoji font's picture for it is empty";
        }
        if (!glyph) {
            // Failures past the limit are still counted: 43 bad sprites give 40 lines and "... and
            // 3 more".
            if (++failed > kListedFailures) continue;
            failures << "\n  " << listPath << ":" << sprite.line << ": sprite \"" << sprite.name << "\" ("
                     << formatCodepoints(sprite.codepoints) << "): " << error;
            continue;
        }
        atlas.pictures.push_back(fitToCell(*glyph, options.cell));
    }
    if (failed > kListedFailures) failures << "\n  ... and " << failed - kListedFailures << " more";
    if (failed)
        throw std::runtime_error(std::to_string(failed) + " sprite" + (failed == 1 ? "" : "s") +
                                 " cannot be drawn:" + failures.str());
    return atlas;
}

std::string atlasIndexJson(const std::vector<SpriteEntry>& sprites, const Atlas& atlas, const AtlasOptions& options,
                           const std::vector<PngChunkSpan>& spans) {
    std::ostringstream out;
    out << "{\"name\":" << nlohmann::json(options.name).dump() << ",\"cell\":" << options.cell << ",\"sprites\":[";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Rect& r = atlas.cells[i];
        nlohmann::ordered_json entry;
        entry["name"] = sprites[i].name;
        entry["x"] = r.x;
        entry["y"] = r.y;
        entry["w"] = r.w;
        entry["h"] = r.h;
        entry["at"] = spans.at(i).offset;
        entry["bytes"] = spans.at(i).bytes;
        out << (i ? ",\n" : "\n") << entry.dump();
    }
    out << "\n]}\n";
    return out.str();
}
