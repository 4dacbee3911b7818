// The drag component of a card: moves its object with the pointer that owns
// the drag, and ends the drag only when that pointer has left the screen.
//
// It does not listen to pointer events itself; the card calls it when a drag
// begins, moves and ends. Ownership rules:
// - mouse (no touch on the screen): every position and every end belongs to
//   the drag;
// - one touch: that touch's finger becomes the owner;
// - several touches and no owner yet: the touch nearest to the object on the
//   screen becomes the owner (the lower index on a tie);
// - once a finger owns the drag, other fingers neither move nor end it.
// The object keeps, for the whole drag, the offset from the pointer it had
// when the drag began.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "widgets/TrackedTouch.h"

class DragUIPassive : public engine::ComponentOf<DragUIPassive> {
public:
    // A drag is in progress; the card sets it, this component clears it.
    bool bDrag = false;
    // World offset from the pointer to the object, taken when the drag begins.
    engine::Vec2 initialOffset;
    // Finger that owns the drag; -1 while none is chosen.
    int fingerId = -1;

    void DragMeBegin();
    void DragMe(bool begin);
    void DragMeContinue();
    void StopDrag();
    bool isOurFinger();
    // The screen position of this drag's pointer; may choose the owning finger.
    engine::Vec2 GetTouchOrMousePosition();
    // The touch of `fingerId`, else the first touch; empty for fingerId < 0
    // or when no touch is on the screen.
    std::optional<TrackedTouch> getTouchFresh(int fingerId) const;
    // The touch of `fingerId`; empty when that finger is not on the screen.
    std::optional<TrackedTouch> getTouchOld(int fingerId) const;

    void fields(engine::FieldVisitor& v) override {
        v("bDrag", bDrag)("initialOffset", initialOffset)("fingerId", fingerId);
    }
};
