// Line breaking and shrink-to-fit for text labels, as plain functions of a
// measuring function so that they can be tested without fonts.
//
// Promises: the chosen size is a whole size from `maxSize` down to `minSize`
// at which every line fits the box's width and all lines its height, and no
// line enters the corner the label keeps clear (KeepClear). Whole words, with
// lines broken at spaces only, are kept at the largest such size as long as
// that is at least kWholeWordShare of `maxSize` (`maxSize` itself whenever it
// fits). A word that would shrink more than that, or fit at no such size,
// breaks after its hyphens and at its soft hyphens (U+00AD) instead, the line
// then ending in a hyphen, when that fits at a larger size. Soft hyphens are
// never part of a line's text, so where a word does not break nothing shows.
// A no-break space (U+00A0) is drawn as a space and never breaks, so that a
// short word stays with the next. Words are broken between letters only when
// even that cannot fit them at `minSize`. Text is never dropped: at `minSize`
// the lines are kept even if they overflow the box. Line breaks in the text
// ("\n") always break. The text laid out is first bounded (see boundedText),
// so that the cost of a layout stays linear in the text.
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

// Where lines may break besides spaces and line breaks.
enum class WordBreaks {
    none,
    atHyphens,  // words too wide for a line, after a hyphen and at a soft hyphen
    anywhere,   // as atHyphens, and between letters where that is still too wide
};

// A corner of the box that no line may enter, where a label shares its box
// with a badge. The lines are placed as the label aligns them.
struct KeepClear {
    Vec2 topRight;               // width and height of the corner; nothing is kept clear when either is 0
    Vec2 alignment{0.5f, 0.5f};  // horizontal and vertical fractions, as horizontalFraction / verticalFraction
};

// How a language sets its broken lines.
struct Typography {
    // A line that ends at a word's own hyphen has the next start with one
    // too ("guarda-" / "-chuva"); a break at a soft hyphen never does.
    bool repeatHyphen = false;
    bool operator==(const Typography&) const = default;
};

// Whole words are kept down to this share of the largest size; below it a
// word that can break at its hyphens reads better broken at the larger size,
// so that the cards of one board are drawn at about the same size.
inline constexpr float kWholeWordShare = 0.85f;

struct TextLayout {
    float size = 0;
    float lineHeight = 0;   // of one line at `size`
    float lineAdvance = 0;  // from one line's baseline to the next
    std::vector<TextLine> lines;
    bool fits = true;                      // false only when even the smallest size overflows
    WordBreaks breaks = WordBreaks::none;  // the breaks the lines needed
    float height() const { return lines.empty() ? 0 : lineHeight + lineAdvance * static_cast<float>(lines.size() - 1); }
};

// Lines of `text` at `size` within `maxWidth` (wrap false: only "\n" breaks).
std::vector<TextLine> breakLines(std::string_view text, float size, float maxWidth, bool wrap, WordBreaks breaks,
                                 const MeasureText& measure, Typography typography = {});

// `text` as it reads on one line: without its soft hyphens.
std::string withoutSoftHyphens(std::string_view text);

TextLayout layoutText(std::string_view text, int maxSize, int minSize, Vec2 box, bool wrap, float lineSpacing,
                      const MeasureText& measure, const KeepClear& keepClear = {}, Typography typography = {});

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
