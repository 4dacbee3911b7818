// The only drawing interface widgets see. A back end implements it (SDL for
// the window, null for tests and --headless); nothing above it knows which.
//
// Coordinates are window pixels from the bottom-left corner, y up, the same
// space as input positions; a back end with y down flips them itself. Colours
// tint what is drawn: rgb multiplies, alpha fades.
//
// A frame is beginFrame(), any draws, endFrame() (which presents). The UI
// draws a frame only when its picture changed; a back end that needs a fresh
// frame anyway (window exposed, resized) calls invalidate().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/media/Font.h"
#include "platform/media/Sprite.h"
#include "platform/media/Texture.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Textures. Both answer an empty pointer when the texture cannot be made
    // (bad size, missing or damaged file); neither throws.
    virtual TexturePtr createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual TexturePtr loadTexture(const std::string& pngPath) = 0;
    // False for a renderer that takes only a picture's size from its file:
    // loaders need not decode pictures for it ahead of loadTexture.
    virtual bool needsPixels() const { return true; }

    virtual void beginFrame(Color clear) = 0;
    virtual void endFrame() = 0;

    // Draws the `source` pixels of `texture` stretched over `dest`.
    virtual void drawTexture(const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) = 0;
    // Nine-slice: corners keep their size (border pixels × borderScale), edges
    // stretch one way, the centre both. The default draws nine drawTexture calls.
    virtual void drawNineSlice(const Texture& texture, const PixelRect& source, const SpriteBorder& border,
                               float borderScale, const Rect& dest, Color tint);
    // A plain rectangle; cornerRadius > 0 rounds its corners (in pixels).
    virtual void fillRect(const Rect& dest, Color color, float cornerRadius = 0) = 0;

    // Text: one line of UTF-8, no line breaks. `origin` is the lower-left
    // corner of the line's box, whose height is the font's line height.
    virtual void drawText(const Font& font, float pixelSize, std::string_view utf8, Vec2 origin, Color color) = 0;
    // Width and line height of one line of text, in pixels.
    virtual Vec2 measureText(const Font& font, float pixelSize, std::string_view utf8) = 0;
    // Colour emoji (one or more code points forming one picture) fitted into `dest`.
    virtual void drawEmoji(std::string_view utf8, const Rect& dest, Color tint) = 0;

    // Clipping: each push intersects with the clip in force; pop restores it.
    void pushClip(const Rect& clip);
    void popClip();
    bool clipping() const { return !clips_.empty(); }
    Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }

    // The pixels of the frame last ended: rows from the top, 4 bytes (RGBA)
    // each. False when the back end cannot read them back.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    void invalidate() { invalidated_ = true; }
    bool takeInvalidated() {
        bool was = invalidated_;
        invalidated_ = false;
        return was;
    }

protected:
    // The clip in force changed; `clip` is null when nothing clips.
    virtual void applyClip(const Rect* clip) = 0;

private:
    std::vector<Rect> clips_;
    bool invalidated_ = true;
};

}  // namespace engine
