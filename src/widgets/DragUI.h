// A self-contained drag component: moves its object with the first touch, or
// the mouse, between its object's begin-drag and end-drag pointer events.
//
// At start it routes those events to itself through a pointer-event router
// it adds, unless the object already has a router, whose entries (set in the
// scene) then stay in force. Like the card's drag component, the object keeps
// the offset from the pointer it had when the drag began.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {
class EventTrigger;
}

class DragUI : public engine::ComponentOf<DragUI> {
public:
    bool bDrag = false;
    engine::Ref<engine::GameObject> myRT;
    engine::Ref<engine::EventTrigger> et;
    engine::Vec2 initialOffset;

    void start() override;

    void DragMeBegin() { DragMe(true); }
    void DragMeContinue() { DragMe(false); }
    void DragMe(bool begin);
    void StopDrag() { bDrag = false; }
    void AddEventTrigger();

    void fields(engine::FieldVisitor& v) override {
        v("bDrag", bDrag)("myRT", myRT)("et", et)("initialOffset", initialOffset);
    }
};
