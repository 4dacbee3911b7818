// A picture widget: a sprite tinted by a colour, stretched over its rect or
// sliced nine ways for panels. Without a sprite it draws a plain rectangle
// of its colour, rounded when cornerRadius > 0, so panels and cards look
// right with no art at all.
#pragma once

#include "platform/media/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced };

    SpritePtr sprite;
    // Shown instead of `sprite` while set (a toggle's icon, say).
    SpritePtr overrideSprite;
    // Sliced uses the sprite's nine-slice border; a sprite without one draws Simple.
    Type type = Type::Simple;
    // Simple only: keep the sprite's aspect, fitted and centred in the rect.
    bool preserveAspect = false;
    // Canvas units; only for the sprite-less rectangle.
    float cornerRadius = 0;
    // Sliced: larger values make the borders thinner.
    float pixelsPerUnitMultiplier = 1;

    SpritePtr activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    void draw(UIDrawContext& ctx) override;
    void fields(FieldVisitor& v) override;
};

}  // namespace engine
