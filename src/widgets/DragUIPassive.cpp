/*
 * Follows one pointer through a drag, with bDrag as the gate and fingerId as the owner. Beginning
 * a drag reads the pointer position, which may choose the owner, and stores the offset; continuing
 * checks ownership before moving; stopping clears both fields unless the owner is still down.
 */
#include "widgets/DragUIPassive.h"

#include <limits>

#include "platform/core/Engine.h"

using engine::Engine;
using engine::Input;
using engine::Vec2;
using engine::Vec3;

void DragUIPassive::DragMeBegin() {
    if (bDrag) return;
    bDrag = true;
    DragMe(true);
}

void DragUIPassive::DragMe(bool begin) {
    if (!bDrag) return;
    Vec2 s = GetTouchOrMousePosition();
    Vec2 w = Engine::current().screen().screenToWorld({s.x, s.y, 0}).xy();
    if (begin) initialOffset = gameObject().worldPosition().xy() - w;
    gameObject().setWorldPosition({w + initialOffset, 0});
}

void DragUIPassive::DragMeContinue() {
    if (bDrag && isOurFinger()) DragMe(false);
}

void DragUIPassive::StopDrag() {
    if (!bDrag) return;
    // Needs the strict lookup: getTouchFresh would fall back to another finger, and that one still
    // being down would keep the drag alive. For the mouse fingerId is -1, so nothing is found and
    // the drag ends.
    std::optional<TrackedTouch> t = getTouchOld(fingerId);
    // The end came from another pointer while ours is still down.
    if (t && t->touch.phase != engine::TouchPhase::Ended && t->touch.phase != engine::TouchPhase::Canceled) return;
    fingerId = -1;
    bDrag = false;
}

bool DragUIPassive::isOurFinger() {
    const Input& input = Engine::current().input();
    if (input.touchCount() == 0) return true;
    if (fingerId < 0) return true;
    // When the owner has left but others remain, this returns the first touch, whose id differs,
    // so the object stays put.
    std::optional<TrackedTouch> t = getTouchFresh(fingerId);
    return t && t->touch.fingerId == fingerId;
}

Vec2 DragUIPassive::GetTouchOrMousePosition() {
    const Input& input = Engine::current().input();
    int count = input.touchCount();
    if (count == 0) return input.mousePosition();
    if (count == 1) {
        // A lone touch takes ownership even if another finger had it, which is why DragMeContinue
        // asks isOurFinger first.
        fingerId = input.getTouch(0).fingerId;
        return input.getTouch(0).position;
    }
    // At least two touches exist here and fingerId is not negative, so the lookup always has a
    // value to dereference.
    if (fingerId >= 0) return getTouchFresh(fingerId)->touch.position;

    Vec2 me = Engine::current().screen().worldToScreen(gameObject().worldPosition()).xy();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        float d = (input.getTouch(i).position - me).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    fingerId = input.getTouch(best).fingerId;
    return input.getTouch(best).position;
}

std::optional<TrackedTouch> DragUIPassive::getTouchFresh(int finger) const {
    if (finger < 0) return std::nullopt;
    const Input& input = Engine::current().input();
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.getTouch(i).fingerId == finger) return TrackedTouch(input.getTouch(i));
    if (input.touchCount() == 0) return std::nullopt;
    return TrackedTouch(input.getTouch(0));
}

std::optional<TrackedTouch> DragUIPassive::getTouchOld(int finger) const {
    if (finger < 0) return std::nullopt;
    for (const engine::Touch& t : Engine::current().input().touches())
        if (t.fingerId == finger) return TrackedTouch(t);
    return std::nullopt;
}
