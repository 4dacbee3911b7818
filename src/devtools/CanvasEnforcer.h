// Nudges its object by a hundredth of a unit at start, so that a canvas that
// was laid out before its first frame lays itself out once more.
// The game scene uses none: it is kept because the design names it.
#pragma once

#include "platform/core/GameObject.h"

class CanvasEnforcer : public engine::ComponentOf<CanvasEnforcer> {
public:
    void start() override {
        engine::GameObject& o = gameObject();
        o.setLocalPosition(o.localPosition() + engine::Vec3{0.01f, 0.01f, 0});
    }
};
