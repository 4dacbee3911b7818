#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <optional>

namespace engine {

int utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

namespace {

char32_t decodeAt(std::string_view text, std::size_t i, int n) {
    auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[k])); };
    if (n == 1) return byte(i);
    char32_t cp = byte(i) & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    return cp;
}

// The combining marks that pile up on one letter: the diacritical blocks,
// Hebrew and Arabic points, and the variation selectors.
bool isCombiningMark(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0483 && cp <= 0x0489) || (cp >= 0x0591 && cp <= 0x05C7) ||
           (cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xFE20 && cp <= 0xFE2F);
}

}  // namespace

std::string boundedText(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kMaxLabelBytes));
    int marks = 0;
    for (std::size_t i = 0; i < text.size();) {
        int n = std::min<int>(utf8Length(static_cast<unsigned char>(text[i])), static_cast<int>(text.size() - i));
        if (isCombiningMark(decodeAt(text, i, n))) {
            if (++marks > kMaxMarksPerCluster) {
                i += n;
                continue;
            }
        } else {
            marks = 0;
        }
        if (out.size() + n > kMaxLabelBytes) break;
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

// Splits `word` into pieces no wider than maxWidth, between code points.
void breakWord(std::string_view word, float size, float maxWidth, const MeasureText& measure,
               std::vector<TextLine>& out) {
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        int n = std::min<int>(utf8Length(static_cast<unsigned char>(word[i])), static_cast<int>(word.size() - i));
        std::string next = piece + std::string(word.substr(i, n));
        if (!piece.empty() && measure(size, next).x > maxWidth) {
            out.push_back({piece, measure(size, piece).x});
            piece = std::string(word.substr(i, n));
        } else {
            piece = std::move(next);
        }
        i += n;
    }
    if (!piece.empty()) out.push_back({piece, measure(size, piece).x});
}

}  // namespace

namespace {

constexpr std::string_view kSoftHyphen = "\u00AD";

// The pieces a word may break into: after each hyphen it holds, and at each
// soft hyphen, where the piece before gets a hyphen when the word breaks.
struct WordPart {
    std::string_view text;
    bool addsHyphen;
};

std::vector<WordPart> wordParts(std::string_view word) {
    std::vector<WordPart> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i < word.size();) {
        if (word.substr(i, kSoftHyphen.size()) == kSoftHyphen) {
            parts.push_back({word.substr(from, i - from), true});
            i += kSoftHyphen.size();
            from = i;
        } else if (word[i] == '-' && i + 1 < word.size() && i > from) {
            parts.push_back({word.substr(from, i + 1 - from), false});
            from = ++i;
        } else {
            ++i;
        }
    }
    parts.push_back({word.substr(from), false});
    return parts;
}

bool breaksAtHyphens(std::string_view word) {
    return word.find(kSoftHyphen) != std::string_view::npos || word.find('-') != std::string_view::npos;
}

// What the line builder needs while it fills lines: the measure at one size,
// the width, the breaks allowed and the lines done so far.
struct LineFiller {
    float size, maxWidth;
    WordBreaks breaks;
    Typography typography;
    const MeasureText& measure;
    std::vector<TextLine>& out;

    bool fits(const std::string& s) const { return measure(size, s).x <= maxWidth; }
    // Ends a line; one wider than the box is broken between letters when that is allowed.
    void emit(const std::string& line) {
        if (breaks == WordBreaks::anywhere && !fits(line)) {
            breakWord(line, size, maxWidth, measure, out);
            return;
        }
        out.push_back({line, measure(size, line).x});
    }
    // Breaks a word too wide for any line at its hyphens: each line takes as
    // many of its parts as fit, starting on `line` when its first part fits
    // there. The word's last part stays in `line` for the words after it.
    void hyphenate(std::string_view word, std::string& line) {
        const std::vector<WordPart> parts = wordParts(word);
        std::string prefix = line.empty() ? "" : line + " ";
        std::string lead;  // what a line that goes on with the word starts with
        for (std::size_t k = 0; k < parts.size();) {
            std::string taken = prefix + lead, best;
            std::size_t next = k;
            for (std::size_t j = k; j < parts.size(); ++j) {
                taken += parts[j].text;
                std::string shown = j + 1 < parts.size() && parts[j].addsHyphen ? taken + "-" : taken;
                if (!fits(shown)) break;
                best = std::move(shown);
                next = j + 1;
            }
            if (next == k) {
                if (!prefix.empty()) {
                    emit(line);
                    prefix.clear();
                    continue;
                }
                // Not even one part fits a line of its own: it stands alone.
                best = lead + std::string(parts[k].text) + (k + 1 < parts.size() && parts[k].addsHyphen ? "-" : "");
                next = k + 1;
            }
            prefix.clear();
            if (next == parts.size()) {
                line = std::move(best);
                return;
            }
            emit(best);
            lead = typography.repeatHyphen && !parts[next - 1].addsHyphen ? "-" : "";
            k = next;
        }
    }
};

}  // namespace

std::string withoutSoftHyphens(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0;;) {
        std::size_t cut = text.find(kSoftHyphen, at);
        out.append(text.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at));
        if (cut == std::string_view::npos) return out;
        at = cut + kSoftHyphen.size();
    }
}

std::vector<TextLine> breakLines(std::string_view text, float size, float maxWidth, bool wrap, WordBreaks breaks,
                                 const MeasureText& measure, Typography typography) {
    std::vector<TextLine> out;
    LineFiller filler{size, maxWidth, breaks, typography, measure, out};
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!wrap) {
            std::string line = withoutSoftHyphens(para);
            out.push_back({line, measure(size, line).x});
        } else {
            std::string line;
            const std::size_t before = out.size();
            std::size_t i = 0;
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                std::string shown = withoutSoftHyphens(word);
                std::string candidate = line.empty() ? shown : line + " " + shown;
                const bool joins = line.empty() || filler.fits(candidate);
                if (breaks != WordBreaks::none && breaksAtHyphens(word) && !filler.fits(shown)) {
                    filler.hyphenate(word, line);
                } else if (joins) {
                    line = std::move(candidate);
                } else {
                    filler.emit(line);
                    line = std::move(shown);
                }
                if (breaks == WordBreaks::anywhere && !filler.fits(line)) {
                    std::vector<TextLine> pieces;
                    breakWord(line, size, maxWidth, measure, pieces);
                    for (std::size_t p = 0; p + 1 < pieces.size(); ++p) out.push_back(pieces[p]);
                    line = pieces.empty() ? "" : pieces.back().text;
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            if (!line.empty() || out.size() == before) out.push_back({line, measure(size, line).x});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

namespace {

// Whether a line, placed as the label aligns it, reaches into the corner kept clear.
bool entersCorner(const TextLayout& l, Vec2 box, const KeepClear& keep) {
    if (keep.topRight.x <= 0 || keep.topRight.y <= 0) return false;
    float top = (box.y - l.height()) * keep.alignment.y;
    for (const TextLine& line : l.lines) {
        if (top >= keep.topRight.y) return false;
        float right = (box.x - line.width) * keep.alignment.x + line.width;
        if (!line.text.empty() && right > box.x - keep.topRight.x) return true;
        top += l.lineAdvance;
    }
    return false;
}

// The choices of a layout that stay the same through its sizes.
struct LayoutRules {
    const KeepClear& keep;
    Typography typography;
};

TextLayout layoutAt(std::string_view text, int size, Vec2 box, bool wrap, float lineSpacing, WordBreaks breaks,
                    const MeasureText& measure, const LayoutRules& rules) {
    TextLayout l;
    l.size = static_cast<float>(size);
    l.lineHeight = measure(l.size, "").y;
    l.lineAdvance = l.lineHeight * lineSpacing;
    l.lines = breakLines(text, l.size, box.x, wrap, breaks, measure, rules.typography);
    l.breaks = breaks;
    const float slack = 1e-3f;
    l.fits = l.height() <= box.y + slack;
    for (const TextLine& line : l.lines) l.fits = l.fits && line.width <= box.x + slack;
    l.fits = l.fits && !entersCorner(l, box, rules.keep);
    return l;
}

// The largest size from maxSize down to minSize at which the text fits with
// these breaks, or none. Fitting only gets easier as the size shrinks, so the
// sizes are halved.
std::optional<TextLayout> largestFit(std::string_view text, int maxSize, int minSize, Vec2 box, bool wrap,
                                     float lineSpacing, WordBreaks breaks, const MeasureText& measure,
                                     const LayoutRules& rules) {
    TextLayout first = layoutAt(text, maxSize, box, wrap, lineSpacing, breaks, measure, rules);
    if (first.fits) return first;
    std::optional<TextLayout> best;
    int lo = minSize, hi = maxSize - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        TextLayout l = layoutAt(text, mid, box, wrap, lineSpacing, breaks, measure, rules);
        if (l.fits) {
            best = std::move(l);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

}  // namespace

TextLayout layoutText(std::string_view original, int maxSize, int minSize, Vec2 box, bool wrap, float lineSpacing,
                      const MeasureText& measure, const KeepClear& keep, Typography typography) {
    const LayoutRules rules{keep, typography};
    const std::string bounded = boundedText(original);
    const std::string_view text = bounded;
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    if (text.empty()) {
        TextLayout nothing = layoutAt(text, maxSize, box, wrap, lineSpacing, WordBreaks::none, measure, rules);
        nothing.fits = true;  // nothing is drawn, so nothing overflows
        return nothing;
    }
    // Whole words read better than broken ones, unless keeping them whole
    // would shrink them well below their neighbours.
    std::optional<TextLayout> whole =
        largestFit(text, maxSize, minSize, box, wrap, lineSpacing, WordBreaks::none, measure, rules);
    if (whole && whole->size >= kWholeWordShare * static_cast<float>(maxSize)) return *whole;
    if (wrap && breaksAtHyphens(text))
        if (auto broken =
                largestFit(text, maxSize, minSize, box, wrap, lineSpacing, WordBreaks::atHyphens, measure, rules))
            if (!whole || broken->size > whole->size) return *broken;
    if (whole) return *whole;
    if (!wrap) return layoutAt(text, minSize, box, wrap, lineSpacing, WordBreaks::none, measure, rules);
    return layoutAt(text, minSize, box, wrap, lineSpacing, WordBreaks::anywhere, measure, rules);
}

}  // namespace engine
