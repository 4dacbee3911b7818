/*
 * Shapes a codepoint sequence with HarfBuzz, then loads the one resulting glyph with FreeType and
 * copies it into an Image. The constructor selects a bitmap strike on the face, and render relies
 * on that selection for both shaping and the size of the picture box. Each render overwrites the
 * face's single glyph slot, so the pixels are copied out before it returns.
 */
#include "EmojiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "SpriteList.h"

struct EmojiFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;

    // Once the shaper exists, destroying it releases the face; before that, a constructor that
    // threw half-way leaves the face to be closed here. The library goes last because the face
    // belongs to it.
    ~Impl() {
        if (shaper)
            hb_font_destroy(shaper);
        else if (face)
            FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// impl_ is complete before the body runs, so a throw at any step below still runs ~Impl on
// whatever was opened so far.
EmojiFont::EmojiFont(const std::string& path) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face))
        throw std::runtime_error(path + ": cannot be opened as a font");
    if (!FT_HAS_COLOR(impl_->face) || impl_->face->num_fixed_sizes < 1)
        throw std::runtime_error(path + ": not a colour bitmap font");
    // The largest strike gives the sharpest pictures; there is usually one.
    int best = 0;
    for (int i = 1; i < impl_->face->num_fixed_sizes; ++i)
        if (impl_->face->available_sizes[i].height > impl_->face->available_sizes[best].height) best = i;
    // The strike must be selected before the shaper is created, since HarfBuzz takes its scale
    // from the face's current size.
    if (FT_Select_Size(impl_->face, best)) throw std::runtime_error(path + ": cannot select its bitmap strike");
    // From here the shaper owns the face and closes it.
    impl_->shaper = hb_ft_font_create_referenced(impl_->face);
    // Gives up only the reference from FT_New_Face; the shaper holds its own, so impl_->face stays
    // usable as long as the shaper lives.
    FT_Done_Face(impl_->face);
}

EmojiFont::~EmojiFont() = default;

std::optional<Image> EmojiFont::render(const std::vector<char32_t>& codepoints, std::string& error) {
    std::vector<uint32_t> text(codepoints.begin(), codepoints.end());
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Leftover selectors and joiners would otherwise stay as empty glyphs.
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(impl_->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<unsigned> glyphs;
    std::vector<unsigned> clusters;
    // After shaping, `codepoint` holds a glyph index and `cluster` the position of an input
    // codepoint. The array belongs to the buffer, so both are copied before it is destroyed.
    for (unsigned i = 0; i < count; ++i) {
        glyphs.push_back(infos[i].codepoint);
        clusters.push_back(infos[i].cluster);
    }
    hb_buffer_destroy(buffer);

    // Glyph 0 is the font's "missing" glyph. Testing for it before the count lets the message name
    // the codepoint at fault.
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == 0) {
            error = "the emoji font has no glyph for U+" + formatCodepoints({codepoints[clusters[i]]});
            return std::nullopt;
        }
    // An empty sequence ends here too, with 0 glyphs.
    if (glyphs.size() != 1) {
        error = "the emoji font has no single picture for this sequence (it shapes into " +
                std::to_string(glyphs.size()) + " glyphs)";
        return std::nullopt;
    }

    FT_Face face = impl_->face;
    if (FT_Load_Glyph(face, glyphs[0], FT_LOAD_COLOR)) {
        error = "the emoji font cannot load glyph " + std::to_string(glyphs[0]);
        return std::nullopt;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        error = "the emoji font has no colour picture for it";
        return std::nullopt;
    }

    // FreeType metrics are in 1/64 pixel: 8704 >> 6 is 136.
    int width = static_cast<int>(face->glyph->advance.x >> 6);
    int height = static_cast<int>(face->size->metrics.height >> 6);
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    Image image(width, height);
    int left = face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline while rows count downwards, so an ascender of
    // 101 and a top of 95 start the bitmap at row 6.
    int top = ascender - face->glyph->bitmap_top;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        int ty = top + static_cast<int>(y);
        if (ty < 0 || ty >= height) continue;
        // The cast matters because pitch is signed: multiplied by an unsigned y, a negative pitch
        // would wrap.
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            int tx = left + static_cast<int>(x);
            if (tx < 0 || tx >= width) continue;
            const uint8_t* bgra = row + x * 4;
            uint8_t* out = image.at(tx, ty);
            // Swaps blue and red only; FreeType's BGRA is already premultiplied, as render
            // promises.
            out[0] = bgra[2];
            out[1] = bgra[1];
            out[2] = bgra[0];
            out[3] = bgra[3];
        }
    }
    return image;
}
