#include "menus/MenuArt.h"

#include <algorithm>
#include <cmath>

#include "platform/media/Media.h"
#include "platform/media/OnDemandTexture.h"

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba FromHex(std::uint32_t hex, float alpha = 1) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints `src` with coverage `cover` over `dst` (straight alpha).
void Over(Rgba& dst, Rgba src, float cover) {
    float sa = src.a * std::clamp(cover, 0.f, 1.f);
    if (sa <= 0) return;
    float oa = sa + dst.a * (1 - sa);
    auto channel = [&](float s, float d) { return (s * sa + d * dst.a * (1 - sa)) / oa; };
    dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), oa};
}

// Signed distance from (x, y) to a rounded box centred at (cx, cy) with half
// extents (hw, hh) and corner radius r: negative inside.
float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::abs(x - cx) - hw + r;
    float qy = std::abs(y - cy) - hh + r;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

// Anti-aliased coverage of a shape from its signed distance, one pixel wide.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

}  // namespace

TileColors PlayableTileColors() { return {0x8A9BFF, 0x4F5FE3, 0x3340A8, 0}; }
TileColors LockedTileColors() { return {0xB8C4CF, 0x93A3B2, 0x6C7C8C, 0xF4F7FA}; }

std::vector<std::uint8_t> DrawLevelTile(int size, const TileColors& colors) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4, 0);
    if (size <= 0) return out;
    const float n = static_cast<float>(size);
    const float margin = n * 0.03f;
    const float lip = n * 0.06f;
    const float radius = n * 0.2f;
    const float half = n / 2 - margin;
    // The face sits on the lip, which shows as a band under it.
    const float faceCy = n / 2 - lip / 2, faceHh = half - lip / 2;
    const Rgba lipColor = FromHex(colors.lip), top = FromHex(colors.top), bottom = FromHex(colors.bottom);
    const Rgba shine = FromHex(0xFFFFFF, 0.16f);
    const Rgba lock = FromHex(colors.padlock);
    const Rgba keyhole = lipColor;
    const float cx = n / 2, cy = faceCy + n * 0.02f;

    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = px + 0.5f, y = py + 0.5f;
            Rgba c;
            Over(c, lipColor, Cover(RoundedBox(x, y, n / 2, n / 2, half, half, radius)));
            const float t = std::clamp((y - (faceCy - faceHh)) / (2 * faceHh), 0.f, 1.f);
            Over(c, Mix(top, bottom, t), Cover(RoundedBox(x, y, cx, faceCy, half, faceHh, radius)));
            // A soft shine over the upper part of the face.
            Over(c, shine,
                 Cover(RoundedBox(x, y, cx, faceCy - faceHh * 0.55f, half * 0.82f, faceHh * 0.32f, radius * 0.8f)));
            if (colors.padlock != 0) {
                // Shackle: a rounded ring whose lower half hides behind the body.
                const float ring = std::abs(RoundedBox(x, y, cx, cy - n * 0.09f, n * 0.13f, n * 0.17f, n * 0.13f));
                Over(c, lock, Cover(ring - n * 0.03f));
                Over(c, lock, Cover(RoundedBox(x, y, cx, cy + n * 0.1f, n * 0.2f, n * 0.15f, n * 0.05f)));
                const float hole = std::hypot(x - cx, y - (cy + n * 0.06f)) - n * 0.04f;
                Over(c, keyhole, Cover(hole));
                Over(c, keyhole, Cover(RoundedBox(x, y, cx, cy + n * 0.12f, n * 0.018f, n * 0.05f, n * 0.01f)));
            }
            std::uint8_t* p = &out[(static_cast<std::size_t>(py) * size + px) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            p[3] = static_cast<std::uint8_t>(std::lround(c.a * 255));
        }
    }
    return out;
}

engine::SpritePtr MakeTileSprite(int size, const TileColors& colors, const char* name) {
    if (!engine::Media::renderer() || size <= 0) return {};
    // Drawn when the level screen first shows it, not while the game starts.
    auto texture = std::make_shared<engine::OnDemandTexture>(size, size, name, [size, colors] {
        engine::DecodedPicture picture;
        picture.width = picture.height = size;
        picture.rgba = DrawLevelTile(size, colors);
        return std::optional<engine::DecodedPicture>(std::move(picture));
    });
    return engine::Sprite::whole(texture, name);
}
