#include "Atlas.h"

#include <nlohmann/json.hpp>

#include <cmath>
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
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    int rows = (count + columns - 1) / columns;
    int stride = options.cell + options.gap;
    int width = columns * stride - options.gap;
    int height = rows * stride - options.gap;
    if (width > options.maxSide || height > options.maxSide)
        throw std::runtime_error(listPath + ": " + std::to_string(count) + " sprites need a page of " +
                                 std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
                                 std::to_string(options.maxSide) + " a texture may have");

    Atlas atlas;
    atlas.page = Image(width, height);
    std::ostringstream failures;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const SpriteEntry& sprite = sprites[i];
        Rect cell{(i % columns) * stride, (i / columns) * stride, options.cell, options.cell};
        atlas.cells.push_back(cell);
        std::string error;
        std::optional<Image> glyph = font.render(sprite.codepoints, error);
        if (glyph && opaqueBounds(*glyph).w == 0) {
            glyph.reset();
            error = "the emoji font's picture for it is empty";
        }
        if (!glyph) {
            if (++failed > kListedFailures) continue;
            failures << "\n  " << listPath << ":" << sprite.line << ": sprite \"" << sprite.name << "\" ("
                     << formatCodepoints(sprite.codepoints) << "): " << error;
            continue;
        }
        Image picture = fitToCell(*glyph, options.cell);
        copyArea(picture, {0, 0, options.cell, options.cell}, atlas.page, cell.x, cell.y);
    }
    if (failed > kListedFailures) failures << "\n  ... and " << failed - kListedFailures << " more";
    if (failed)
        throw std::runtime_error(std::to_string(failed) + " sprite" + (failed == 1 ? "" : "s") +
                                 " cannot be drawn:" + failures.str());
    return atlas;
}

std::string atlasIndexJson(const std::vector<SpriteEntry>& sprites, const Atlas& atlas, const AtlasOptions& options) {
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
        out << (i ? ",\n" : "\n") << entry.dump();
    }
    out << "\n]}\n";
    return out.str();
}
