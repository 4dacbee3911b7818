// A push button: a click is a press and a release on the same button with
// no drag in between; a press that turns into a drag (a scroll view taking
// it, say) is no click. Clicks of a button that is not interactable, or not
// active and enabled, are ignored.
//
// Its look is a tint on its target graphic (the image on its own object when
// none is set): normalColor, pressedColor while held, disabledColor while not
// interactable.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Button : public ComponentOf<Button>, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor = Color::rgb255(200, 200, 200);
    Color disabledColor = Color::rgb255(200, 200, 200, 128);
    Event<> onClick;

    bool isPressed() const { return held_ > 0; }
    // Clicks the button as a pointer would (the keyboard's Enter does this).
    // Answers false when the button is not interactable, active and enabled.
    bool press();

    // The look in force now.
    Color currentTint() const;

    void awake() override;
    void onDisable() override;
    void update() override;
    bool needsFrames() const override;
    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& data) override;
    void fields(FieldVisitor& v) override;

private:
    void applyTint();
    int held_ = 0;  // pointers pressing the button now
};

}  // namespace engine
