/*
 * Draws the image into the frame's draw list in one of three ways: a filled rectangle without a
 * usable sprite, nine slices for a sliced sprite with a border, or else the sprite's region
 * stretched or fitted to the rect. Nothing is recorded when the tint is fully transparent or the
 * rect is empty.
 */
#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"

namespace engine {

void Image::draw(UIDrawContext& ctx) {
    Color tint = drawColor();
    if (tint.a <= 0) return;
    Rect world = gameObject().worldRect();
    Rect dest = worldToScreenRect(ctx.screen, world);
    if (dest.w <= 0 || dest.h <= 0) return;
    SpritePtr s = activeSprite();
    if (!s || !s->texture) {
        float radius = cornerRadius * ctx.screen.scale * gameObject().lossyScale().y;
        ctx.list.fill(dest, tint, radius);
        return;
    }
    if (type == Type::Sliced && s->border.any()) {
        float unit = ctx.screen.scale * gameObject().lossyScale().y;
        // A multiplier of 2 halves the border's scale; zero or less is ignored, which avoids a
        // division by zero.
        float k = pixelsPerUnitMultiplier > 0 ? unit / pixelsPerUnitMultiplier : unit;
        ctx.list.nineSlice(s->texture, *s->texture, s->region, s->border, k, dest, tint);
        return;
    }
    if (preserveAspect && s->region.w > 0 && s->region.h > 0) {
        float aspect = static_cast<float>(s->region.w) / static_cast<float>(s->region.h);
        float w = dest.w, h = dest.w / aspect;
        // Fits by width first, then by height if that is too tall: an aspect of 2 in a 100 by 40
        // rect gives 100 by 50, so it becomes 80 by 40, centred with 10 at each side.
        if (h > dest.h) {
            h = dest.h;
            w = dest.h * aspect;
        }
        dest = {dest.x + (dest.w - w) / 2, dest.y + (dest.h - h) / 2, w, h};
    }
    ctx.list.texture(s->texture, *s->texture, s->region, dest, tint);
}

void Image::fields(FieldVisitor& v) {
    Graphic::fields(v);
    std::string spriteName = sprite ? sprite->name : "", overrideName = overrideSprite ? overrideSprite->name : "";
    v("sprite", spriteName)("overrideSprite", overrideName)("type", type)("preserveAspect", preserveAspect)(
        "cornerRadius", cornerRadius);
}

}  // namespace engine
