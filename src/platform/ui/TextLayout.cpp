#include "platform/ui/TextLayout.h"

#include <algorithm>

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

std::vector<TextLine> breakLines(std::string_view text, float size, float maxWidth, bool wrap, bool breakWords,
                                 const MeasureText& measure) {
    std::vector<TextLine> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view para =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!wrap) {
            out.push_back({std::string(para), measure(size, para).x});
        } else {
            std::string line;
            bool any = false;
            std::size_t i = 0;
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (line.empty() || measure(size, candidate).x <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    out.push_back({line, measure(size, line).x});
                    any = true;
                    line = std::string(word);
                }
                if (breakWords && measure(size, line).x > maxWidth) {
                    std::vector<TextLine> pieces;
                    breakWord(line, size, maxWidth, measure, pieces);
                    for (std::size_t p = 0; p + 1 < pieces.size(); ++p) out.push_back(pieces[p]);
                    line = pieces.empty() ? "" : pieces.back().text;
                    any = true;
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            if (!line.empty() || !any) out.push_back({line, measure(size, line).x});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

namespace {

TextLayout layoutAt(std::string_view text, int size, Vec2 box, bool wrap, float lineSpacing, bool breakWords,
                    const MeasureText& measure) {
    TextLayout l;
    l.size = static_cast<float>(size);
    l.lineHeight = measure(l.size, "").y;
    l.lineAdvance = l.lineHeight * lineSpacing;
    l.lines = breakLines(text, l.size, box.x, wrap, breakWords, measure);
    const float slack = 1e-3f;
    l.fits = l.height() <= box.y + slack;
    for (const TextLine& line : l.lines) l.fits = l.fits && line.width <= box.x + slack;
    return l;
}

}  // namespace

TextLayout layoutText(std::string_view original, int maxSize, int minSize, Vec2 box, bool wrap, float lineSpacing,
                      const MeasureText& measure) {
    const std::string bounded = boundedText(original);
    const std::string_view text = bounded;
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    TextLayout best = layoutAt(text, maxSize, box, wrap, lineSpacing, false, measure);
    if (text.empty()) best.fits = true;  // nothing is drawn, so nothing overflows
    if (best.fits) return best;
    // Fitting only gets easier as the size shrinks, so search for the largest size that fits.
    int lo = minSize, hi = maxSize - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        TextLayout l = layoutAt(text, mid, box, wrap, lineSpacing, false, measure);
        if (l.fits) {
            best = std::move(l);
            found = true;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found) return best;
    return layoutAt(text, minSize, box, wrap, lineSpacing, wrap, measure);
}

}  // namespace engine
