// A recorded frame: the renderer calls of one picture, kept as data.
//
// The UI records each frame into a list and draws it only when it differs
// from the last one drawn, so an idle screen costs no drawing. The null
// renderer records what it is asked to draw into one, for tests. A picture
// made on demand (OnDemandTexture) is recorded as the texture made for it, so
// a list keeps alive exactly the pictures it shows.
#pragma once

#include <string>
#include <vector>

#include "platform/media/Renderer.h"

namespace engine {

struct DrawCommand {
    enum class Kind { Texture, NineSlice, Fill, Text, Emoji, PushClip, PopClip };
    Kind kind = Kind::Fill;
    const Texture* texture = nullptr;
    TexturePtr keep;  // holds the texture alive while the list may be replayed
    PixelRect source;
    SpriteBorder border;
    float borderScale = 1;
    Rect dest;  // Text: x, y is the origin; w, h the measured size
    Color color;
    float cornerRadius = 0;
    Font font;
    float pixelSize = 0;
    std::string text;

    friend bool operator==(const DrawCommand& a, const DrawCommand& b) {
        return a.kind == b.kind && a.texture == b.texture && a.source == b.source && a.border == b.border &&
               a.borderScale == b.borderScale && a.dest == b.dest && a.color == b.color &&
               a.cornerRadius == b.cornerRadius && a.font == b.font && a.pixelSize == b.pixelSize && a.text == b.text;
    }
};

class DrawList {
public:
    void texture(TexturePtr keep, const Texture& texture, const PixelRect& source, const Rect& dest, Color tint);
    void nineSlice(TexturePtr keep, const Texture& texture, const PixelRect& source, const SpriteBorder& border,
                   float borderScale, const Rect& dest, Color tint);
    void fill(const Rect& dest, Color color, float cornerRadius);
    void text(const Font& font, float pixelSize, const std::string& utf8, Vec2 origin, Color color);
    void emoji(const std::string& utf8, const Rect& dest, Color tint);
    void pushClip(const Rect& clip);
    void popClip();

    void replay(Renderer& renderer) const;
    void clear() { commands_.clear(); }
    bool empty() const { return commands_.empty(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& commands() { return commands_; }
    friend bool operator==(const DrawList& a, const DrawList& b) { return a.commands_ == b.commands_; }

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace engine
