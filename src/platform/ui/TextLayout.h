// Line breaking and shrink-to-fit for text labels, as plain functions of a
// measuring function so that they can be tested without fonts.
//
// Promises: the chosen size is a whole size from `maxSize` down to `minSize`
// at which every line fits the box's width and all lines its height (the
// largest such, found by halving; `maxSize` itself whenever it fits); words are broken between letters only when even
// `minSize` cannot fit them. Text is never dropped: at `minSize` the lines are kept even if they overflow the box. Line
// breaks in the text ("\n") always break. The text laid out is first bounded
// (see boundedText), so that the cost of a layout stays linear in the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// Width and line height of one line at a size, in the caller's units.
using MeasureText = std::function<Vec2(float size, std::string_view line)>;

struct TextLine {
    std::string text;
    float width = 0;
};

struct TextLayout {
    float size = 0;
    float lineHeight = 0;   // of one line at `size`
    float lineAdvance = 0;  // from one line's baseline to the next
    std::vector<TextLine> lines;
    bool fits = true;  // false only when even the smallest size overflows
    float height() const { return lines.empty() ? 0 : lineHeight + lineAdvance * static_cast<float>(lines.size() - 1); }
};

// Lines of `text` at `size` within `maxWidth` (wrap false: only "\n" breaks).
std::vector<TextLine> breakLines(std::string_view text, float size, float maxWidth, bool wrap, bool breakWords,
                                 const MeasureText& measure);

TextLayout layoutText(std::string_view text, int maxSize, int minSize, Vec2 box, bool wrap, float lineSpacing,
                      const MeasureText& measure);

// The byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
int utf8Length(unsigned char lead);

// No script needs more marks on one letter, nor a label more text, than
// these; beyond them shaping only costs time (quadratic in the marks).
inline constexpr int kMaxMarksPerCluster = 16;
inline constexpr std::size_t kMaxLabelBytes = 2048;

// `text` with at most kMaxMarksPerCluster combining marks after each base
// character (later ones dropped) and cut to kMaxLabelBytes at a character
// boundary.
std::string boundedText(std::string_view text);

}  // namespace engine
