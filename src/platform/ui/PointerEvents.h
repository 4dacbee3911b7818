// What the event system tells the objects under the pointer, and the
// interface of the components that listen.
//
// A component takes part by also deriving from PointerHandler and answering
// which kinds it handles; the event system walks up from the object hit to
// the first object with an active, enabled handler of the kind.
#pragma once

#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;

enum class PointerEventKind {
    Down,
    Up,
    Click,
    InitializePotentialDrag,  // at the press, to the object that would take a drag
    BeginDrag,
    Drag,
    EndDrag,
};

struct PointerEventData {
    PointerSource source = PointerSource::Mouse;
    int pointerId = 0;   // finger id, or mouse button
    Vec2 position;       // window pixels, from the bottom-left corner
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // since the previous event of this pointer
    bool dragging = false;
    // The press was taken away (focus lost, touch cancelled) rather than let
    // go: an Up or EndDrag with it set should not act where the pointer is.
    bool cancelled = false;
    GameObject* hit = nullptr;  // the object under the pointer (may be null)

    // The pointer in world (canvas) units.
    Vec2 worldPosition() const;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(PointerEventKind kind) const = 0;
    virtual void onPointer(PointerEventKind kind, const PointerEventData& data) = 0;
};

}  // namespace engine
