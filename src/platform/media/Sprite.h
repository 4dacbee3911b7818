// A sprite: a named region of a texture, with an optional nine-slice border
// for panels whose corners must not stretch.
//
// "No sprite" is an empty SpritePtr; every widget and lookup treats it so.
// Regions and borders are in texture pixels, measured from the texture's
// top-left corner as image files store them.
#pragma once

#include <memory>
#include <string>

#include "platform/media/Texture.h"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Widths of the four edges that keep their size when a sprite is stretched.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

struct Sprite {
    TexturePtr texture;
    PixelRect region;
    std::string name;
    SpriteBorder border;

    int width() const { return region.w; }
    int height() const { return region.h; }
    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> whole(TexturePtr texture, std::string name);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
