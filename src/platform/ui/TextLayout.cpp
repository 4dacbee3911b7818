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

TextLayout layoutText(std::string_view text, int maxSize, int minSize, Vec2 box, bool wrap, float lineSpacing,
                      const MeasureText& measure) {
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
