// A panel or overlay that holds the keyboard while it is open.
//
// While a scope is active in the hierarchy, the one drawn on top of all open
// scopes (the last in drawing order) owns the keys: Tab, Shift+Tab and the
// arrows move the focus ring only over its own buttons, and the back key
// presses its backButton (closing it, answering "no") instead of acting on
// the screen underneath. When it opens, its defaultButton takes the focus, so
// Enter presses the panel's main action at once; the ring shows if the player
// was using the keyboard.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Button;
class GameObject;

class FocusScope : public ComponentOf<FocusScope> {
public:
    // Focused when the scope opens; null: the scope's first button.
    Ref<Button> defaultButton;
    // Pressed by the back key; null: the back key does nothing while it is open.
    Ref<Button> backButton;

    // The open scope drawn on top, or null when none is open. Asked every
    // frame on the board: with no scope enabled it answers without a walk.
    static FocusScope* topmost();

    // Presses backButton; answers whether there was one to press.
    bool back();

    void onEnable() override;
    void onDisable() override;
    void fields(FieldVisitor& v) override { v("defaultButton", defaultButton)("backButton", backButton); }
};

}  // namespace engine
