// The base of everything a canvas draws (images, texts): a colour, whether
// pointer hits land on it, and how it records itself into a frame.
//
// The component's enabled flag says whether it is drawn; a disabled graphic
// is not hit by the pointer either. The rect drawn is the object's world rect.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/media/DrawList.h"
#include "platform/media/Renderer.h"

namespace engine {

inline Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct UIDrawContext {
    DrawList& list;
    const Screen& screen;
    Renderer* renderer;  // for measuring text; may be null
};

// World (canvas) rect to window pixels through the main camera.
Rect worldToScreenRect(const Screen& screen, const Rect& world);

class Graphic : public Component {
public:
    Color color = Color::white();
    // Pointer hits land on this graphic (and go to its object's handlers).
    bool raycastTarget = true;
    // The look of a button's state (normal, pressed, disabled), multiplied into
    // `color` when drawn. Set by the button that targets this graphic.
    Color stateTint = Color::white();

    Color drawColor() const { return multiply(color, stateTint); }
    virtual void draw(UIDrawContext& ctx) = 0;
    void fields(FieldVisitor& v) override { v("color", color)("raycastTarget", raycastTarget); }
};

}  // namespace engine
