#include "Icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "SpriteList.h"

namespace {

struct Colour {
    double r, g, b, a;
};

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distance from (px, py) to a rounded rectangle; negative inside.
double roundedBoxDistance(double px, double py, double x, double y, double w, double h, double radius) {
    double qx = std::fabs(px - (x + w / 2)) - (w / 2 - radius);
    double qy = std::fabs(py - (y + h / 2)) - (h / 2 - radius);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Paints a rounded rectangle over the image. `soft` widens the edge into a
// blur of that many pixels (for shadows); 0 gives a crisp anti-aliased edge.
template <typename Shade>
void paintRoundedBox(Image& image, double x, double y, double w, double h, double radius, double soft, Shade shade) {
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            double d = roundedBoxDistance(px + 0.5, py + 0.5, x, y, w, h, radius);
            double coverage = soft > 0 ? std::clamp(0.5 - d / soft, 0.0, 1.0) : std::clamp(0.5 - d, 0.0, 1.0);
            if (soft > 0) coverage = coverage * coverage * (3 - 2 * coverage);
            if (coverage <= 0) continue;
            Colour c = shade(px + 0.5, py + 0.5);
            double alpha = c.a * coverage;
            uint8_t src[4] = {static_cast<uint8_t>(std::lround(c.r * alpha * 255)),
                              static_cast<uint8_t>(std::lround(c.g * alpha * 255)),
                              static_cast<uint8_t>(std::lround(c.b * alpha * 255)),
                              static_cast<uint8_t>(std::lround(alpha * 255))};
            blendPixel(image, px, py, src);
        }
}

}  // namespace

Image makeIcon(EmojiFont& font, int size) {
    const double s = size / 256.0;
    Image icon(size, size);

    // The tile leaves a small margin, as desktop icons do, and carries a soft
    // shadow below it.
    const double tileX = 10 * s, tileY = 8 * s, tileSize = 236 * s, tileRadius = 52 * s;
    paintRoundedBox(icon, tileX, tileY + 4 * s, tileSize, tileSize, tileRadius, 8 * s, [](double, double) {
        return Colour{0.10, 0.08, 0.25, 0.35};
    });
    const Colour top{0.42, 0.47, 0.95, 1.0}, bottom{0.33, 0.25, 0.78, 1.0};
    paintRoundedBox(icon, tileX, tileY, tileSize, tileSize, tileRadius, 0,
                    [&](double, double py) { return mix(top, bottom, std::clamp((py - tileY) / tileSize, 0.0, 1.0)); });

    // Four cards of one group: fruit.
    const std::vector<std::vector<char32_t>> pictures = {{0x1F34E}, {0x1F34B}, {0x1F347}, {0x1F352}};
    const double card = 96 * s, gap = 12 * s, cardRadius = 18 * s;
    const double gridX = tileX + (tileSize - 2 * card - gap) / 2;
    const double gridY = tileY + (tileSize - 2 * card - gap) / 2;
    for (int i = 0; i < 4; ++i) {
        double cx = gridX + (i % 2) * (card + gap);
        double cy = gridY + (i / 2) * (card + gap);
        paintRoundedBox(icon, cx, cy + 3 * s, card, card, cardRadius, 6 * s, [](double, double) {
            return Colour{0.05, 0.03, 0.20, 0.30};
        });
        paintRoundedBox(icon, cx, cy, card, card, cardRadius, 0, [](double, double) {
            return Colour{0.99, 0.98, 0.96, 1.0};
        });

        std::string error;
        std::optional<Image> glyph = font.render(pictures[i], error);
        if (!glyph) throw std::runtime_error("icon picture " + formatCodepoints(pictures[i]) + ": " + error);
        const double box = 76 * s;
        int px = static_cast<int>(std::lround(cx + (card - box) / 2));
        int py = static_cast<int>(std::lround(cy + (card - box) / 2));
        Rect visible = opaqueBounds(*glyph);
        // Scale the whole strike box, centred on the picture, so every fruit
        // sits at the font's own size.
        int side = std::max(glyph->width, glyph->height);
        Image square(side, side);
        copyArea(*glyph, visible, square, visible.x + (side - glyph->width) / 2,
                 visible.y + (side - glyph->height) / 2);
        drawScaled(square, {0, 0, side, side}, icon, px, py, box);
    }
    return icon;
}
