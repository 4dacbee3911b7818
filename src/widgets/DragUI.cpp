/*
 * Moves an object with the pointer by holding a world-space offset between them. start finds the
 * object and adds event routing if needed; begin-drag then records the offset, and each later drag
 * event reapplies it to the current pointer position.
 */
#include "widgets/DragUI.h"

#include "platform/core/Engine.h"
#include "platform/ui/EventTrigger.h"

using engine::PointerEventKind;
using engine::Vec2;

void DragUI::start() {
    myRT = &gameObject();
    et = gameObject().getComponent<engine::EventTrigger>();
    AddEventTrigger();
}

void DragUI::AddEventTrigger() {
    if (gameObject().getComponent<engine::EventTrigger>()) return;
    engine::EventTrigger& trigger = gameObject().addComponent<engine::EventTrigger>();
    trigger.triggers.clear();
    trigger.addEntry(PointerEventKind::EndDrag, *this, &DragUI::StopDrag);
    trigger.addEntry(PointerEventKind::BeginDrag, *this, &DragUI::DragMeBegin);
    trigger.addEntry(PointerEventKind::Drag, *this, &DragUI::DragMeContinue);
}

void DragUI::DragMe(bool begin) {
    bDrag = true;
    if (!myRT) return;
    const engine::Input& input = engine::Engine::current().input();
    Vec2 s = input.touchCount() > 0 ? input.touches().front().position : input.mousePosition();
    Vec2 w = engine::Engine::current().screen().screenToWorld({s.x, s.y, 0}).xy();
    // An object at (100,50) grabbed at (90,45) gets offset (10,5); with the pointer at (200,45) it
    // moves to (210,50) instead of jumping its centre to the pointer.
    if (begin) initialOffset = myRT->worldPosition().xy() - w;
    myRT->setWorldPosition({w + initialOffset, 0});
}
