// The colour emoji font, opened for rasterising pictures at its bitmap strike.
//
// A picture is one emoji sequence (a codepoint, or several joined by variation
// selectors, zero-width joiners, skin tones or flag letters). The sequence is
// shaped, so that the font's own ligatures pick the joined picture, and must
// come out as exactly one colour glyph: anything else means the font has no
// picture for it, and `render` says why instead of drawing a wrong one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Image.h"

class EmojiFont {
public:
    // Throws std::runtime_error when the file is missing or holds no colour
    // bitmap strike.
    explicit EmojiFont(const std::string& path);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // The glyph's picture in its strike box (the advance width by the line
    // height, the baseline where the font puts it), premultiplied. Empty, with
    // the reason in `error`, when the font has no single glyph for the sequence.
    std::optional<Image> render(const std::vector<char32_t>& codepoints, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
