// A font as widgets name it: a font file and a style. The renderer turns it
// into glyphs at whatever pixel size a text needs and caches what it opened.
//
// An empty file means the game's default font, kDefaultFile (kBoldFile for
// the bold styles). A relative file is found below the packaged resources'
// root (Media::assetsRoot()). Fonts have no fallback: a glyph the file lacks
// is drawn as the font's missing-glyph box, which is why emoji go through
// Renderer::drawEmoji instead (kEmojiFile).
#pragma once

#include <string>

namespace engine {

struct Font {
    enum class Style { Normal, Bold, Italic, BoldItalic };

    static constexpr const char* kDefaultFile = "Fonts/NotoSans-Regular.ttf";
    static constexpr const char* kBoldFile = "Fonts/NotoSans-Bold.ttf";
    static constexpr const char* kEmojiFile = "Fonts/NotoColorEmoji.ttf";

    std::string file;
    Style style = Style::Normal;

    static Font defaultFont() { return {}; }
    static Font bold() { return {"", Style::Bold}; }
    bool isBold() const { return style == Style::Bold || style == Style::BoldItalic; }
    // The file to open: `file`, or the default that fits the style.
    std::string resolvedFile() const {
        if (!file.empty()) return file;
        return isBold() ? kBoldFile : kDefaultFile;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace engine
