// A scroll view: drags move `content` inside `viewport` (its own object when
// none is set) vertically and/or horizontally. Released, the content glides
// on and slows down (inertia); dragged past an end it stretches with
// resistance and springs back (elastic), or stops at the end (clamped).
// The viewport usually carries a Mask, so the content is clipped to it.
//
// normalizedPosition: 0 = the content's left or bottom end in view, 1 = its
// right or top end; always read and set within 0 to 1. Content no larger
// than the viewport on an axis reads 0 there and cannot be moved by setting.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class ScrollRect : public ComponentOf<ScrollRect>, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to bring the content back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);

    // Scrolls the least distance that brings `target` (a world rect of the
    // content, a focused button for example) inside the view, never past the
    // content's ends; a target larger than the view shows its top or left end.
    void reveal(const Rect& target);

    Vec2 velocity() const { return velocity_; }  // world units per second
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void update() override;
    bool needsFrames() const override;
    void onDisable() override;
    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& data) override;
    void fields(FieldVisitor& v) override;

private:
    GameObject* viewObject() const;
    Rect viewBounds() const;
    Rect contentBounds() const;
    // How far the content must move (world units) to be back inside the view,
    // if it first moved by `delta`.
    Vec2 offsetAfter(Vec2 delta) const;
    void moveContentWorld(Vec2 delta);
    void setAxis(int axis, float value);

    bool dragging_ = false;
    Vec2 pointerStartWorld_;
    Vec2 contentStartWorld_;
    Vec2 velocity_;
    Vec2 prevContentWorld_;
    bool hasPrev_ = false;
};

}  // namespace engine
