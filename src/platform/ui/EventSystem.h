// The UI's event system: turns the frame's pointer and key events into
// pointer events on widgets. Put one on an object of the scene; while it is
// enabled it runs in the engine's Input phase.
//
// Per pointer (the mouse's left button, each finger by its id):
// - press: the topmost active, raycast-enabled graphic under the pointer is
//   hit (masks respected); Down goes to the first object from the hit upwards
//   that handles Down, and so on for each kind. The drag and click receivers
//   are fixed at the press.
// - move: once the pointer is pixelDragThreshold pixels from where it
//   pressed, BeginDrag goes to the drag receiver, then Drag on every move;
//   a drag ends any chance of a click, and a press receiver that does not take
//   the drag gets its Up at once.
// - release: Up, then Click when the press was no drag and the release is
//   over the same click receiver, then EndDrag if a drag ran. A cancelled
//   touch gets Up and EndDrag, no Click.
// Keys: Tab and Shift+Tab move a visible focus ring over the interactable
// buttons of the open FocusScope drawn on top, else of the topmost canvas (in
// drawing order); the arrows move it to the nearest button that way (on a
// canvas that leaves the arrows to the game, only inside a scope). Enter or
// Space clicks the focused button; inside a scope also while the ring is
// hidden, so that Enter takes a panel's main action. A pointer press hides
// the ring.
#pragma once

#include <map>
#include <utility>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Button;

class EventSystem : public ComponentOf<EventSystem> {
public:
    // Distance in pixels a press must travel before it becomes a drag.
    int pixelDragThreshold = 10;

    // The enabled event system of the running engine, or null.
    static EventSystem* current();

    // The object whose graphic is hit at a window position, or null.
    static GameObject* raycast(Vec2 screenPosition);

    GameObject* focused() const;
    bool focusVisible() const { return focusVisible_ && focused() != nullptr; }
    void setFocus(GameObject* object, bool visible = true);
    // The player's last input was a key rather than a pointer.
    bool keyboardInUse() const { return keyboardInUse_; }

    // Runs the frame's events; the Input phase calls it.
    void process();

    void onEnable() override;
    void onDisable() override;
    void fields(FieldVisitor& v) override { v("pixelDragThreshold", pixelDragThreshold); }

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> pressTarget, clickTarget, dragTarget;
        bool eligibleForClick = true;
    };
    using PointerKey = std::pair<int, int>;  // source, id

    void pointerDown(const PointerEvent& e);
    void pointerMove(const PointerEvent& e);
    void pointerUp(const PointerEvent& e, bool cancelled);
    void key(const KeyEvent& e);
    std::vector<Button*> focusableButtons() const;
    void moveFocus(Vec2 direction);

    std::map<PointerKey, Pointer> pointers_;
    Ref<GameObject> focus_;
    bool focusVisible_ = false;
    bool keyboardInUse_ = false;
    int systemId_ = 0;
};

// The first object from `from` upwards with an active, enabled handler of `kind`.
GameObject* pointerHandlerFor(GameObject* from, PointerEventKind kind);
// Sends `kind` to every active, enabled handler of it on `target`.
void sendPointerEvent(GameObject* target, PointerEventKind kind, const PointerEventData& data);

}  // namespace engine
