/*
 * Keeps a count of the pointers holding the button and turns it, together with `interactable`,
 * into a tint on the target graphic. Pointer events change the count, and a click goes through
 * press, which checks the button's state before it fires onClick. The tint is written again after
 * each event and in update, and needsFrames answers true while the graphic still shows a different
 * one.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace engine {

void Button::awake() {
    held_ = 0;  // a copy of a held button is not held
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
    applyTint();
}

void Button::onDisable() {
    // A disabled button is sent no pointer events, so the Up of a current press would not arrive
    // and the count would stay above zero.
    held_ = 0;
    applyTint();
}

// The tint follows `interactable`, which the game sets as a plain field.
void Button::update() { applyTint(); }

bool Button::needsFrames() const {
    const Graphic* g = targetGraphic.get();
    return g && !(g->stateTint == currentTint());
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    return held_ > 0 ? pressedColor : normalColor;
}

void Button::applyTint() {
    if (Graphic* g = targetGraphic.get()) g->stateTint = currentTint();
}

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

bool Button::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up || kind == PointerEventKind::Click;
}

void Button::onPointer(PointerEventKind kind, const PointerEventData&) {
    switch (kind) {
        case PointerEventKind::Down:
            if (interactable) ++held_;
            break;
        case PointerEventKind::Up:
            // Up counts even when the button was switched off during the press, else it would stay
            // held. The test for zero absorbs an Up whose Down was ignored.
            if (held_ > 0) --held_;
            break;
        case PointerEventKind::Click:
            press();
            break;
        default:
            break;
    }
    applyTint();
}

void Button::fields(FieldVisitor& v) {
    v("interactable", interactable)("targetGraphic", targetGraphic)("normalColor", normalColor)(
        "pressedColor", pressedColor)("disabledColor", disabledColor)("onClick", onClick);
}

}  // namespace engine
