/*
 * Keeps renderer calls as DrawCommand values and plays them back in the order recorded. The
 * recording methods copy their arguments into a command and append it; replay() makes the matching
 * call on the given renderer and leaves the list as it was, so it can be repeated. Fields that a
 * kind does not use keep their defaults, which lets two lists be compared field by field.
 */
#include "platform/media/DrawList.h"

#include "platform/media/OnDemandTexture.h"

namespace engine {

namespace {

// A picture made on demand is recorded as the texture made for it, which the
// command then keeps alive; false when there is none to draw.
bool madeNow(TexturePtr& keep, const Texture*& texture) {
    auto* onDemand = dynamic_cast<const OnDemandTexture*>(texture);
    if (!onDemand) return true;
    // Replaces the caller's reference, so the command owns the made texture and not the on-demand
    // picture. The plain pointer is taken from `keep` afterwards, so both name the same texture.
    keep = onDemand->texture();
    texture = keep.get();
    return texture != nullptr;
}

}  // namespace

void DrawList::texture(TexturePtr keep, const Texture& texture, const PixelRect& source, const Rect& dest, Color tint) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Texture;
    c.texture = &texture;
    // Must run before `keep` is moved into the command, as it may replace it. Returning here
    // leaves the list unchanged.
    if (!madeNow(keep, c.texture)) return;
    c.keep = std::move(keep);
    c.source = source;
    c.dest = dest;
    c.color = tint;
    commands_.push_back(std::move(c));
}

void DrawList::nineSlice(TexturePtr keep, const Texture& texture, const PixelRect& source, const SpriteBorder& border,
                         float borderScale, const Rect& dest, Color tint) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::NineSlice;
    c.texture = &texture;
    if (!madeNow(keep, c.texture)) return;
    c.keep = std::move(keep);
    c.source = source;
    c.border = border;
    c.borderScale = borderScale;
    c.dest = dest;
    c.color = tint;
    commands_.push_back(std::move(c));
}

void DrawList::fill(const Rect& dest, Color color, float cornerRadius) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.dest = dest;
    c.color = color;
    c.cornerRadius = cornerRadius;
    commands_.push_back(std::move(c));
}

void DrawList::text(const Font& font, float pixelSize, const std::string& utf8, Vec2 origin, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.font = font;
    c.pixelSize = pixelSize;
    c.text = utf8;
    // Recorded without a size; replay() reads just x and y.
    c.dest = {origin.x, origin.y, 0, 0};
    c.color = color;
    commands_.push_back(std::move(c));
}

void DrawList::emoji(const std::string& utf8, const Rect& dest, Color tint) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Emoji;
    c.text = utf8;
    c.dest = dest;
    c.color = tint;
    commands_.push_back(std::move(c));
}

// Clips take their place among the drawings. Nothing here counts them, so the caller has to pair
// each push with a pop.
void DrawList::pushClip(const Rect& clip) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PushClip;
    c.dest = clip;
    commands_.push_back(std::move(c));
}

void DrawList::popClip() {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PopClip;
    commands_.push_back(std::move(c));
}

void DrawList::replay(Renderer& r) const {
    for (const DrawCommand& c : commands_) {
        switch (c.kind) {
            case DrawCommand::Kind::Texture:
                // The pointer is not checked: texture() and nineSlice() append a command only with
                // a texture set, and one added through commands() must keep to that.
                r.drawTexture(*c.texture, c.source, c.dest, c.color);
                break;
            case DrawCommand::Kind::NineSlice:
                r.drawNineSlice(*c.texture, c.source, c.border, c.borderScale, c.dest, c.color);
                break;
            case DrawCommand::Kind::Fill:
                r.fillRect(c.dest, c.color, c.cornerRadius);
                break;
            case DrawCommand::Kind::Text:
                r.drawText(c.font, c.pixelSize, c.text, {c.dest.x, c.dest.y}, c.color);
                break;
            case DrawCommand::Kind::Emoji:
                r.drawEmoji(c.text, c.dest, c.color);
                break;
            case DrawCommand::Kind::PushClip:
                r.pushClip(c.dest);
                break;
            case DrawCommand::Kind::PopClip:
                r.popClip();
                break;
        }
    }
}

}  // namespace engine
