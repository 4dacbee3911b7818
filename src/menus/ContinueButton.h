// The main menu's Continue: straight to the first unsolved level of the pack
// played last, the way a level button starts a level. Shown only when there
// is such a level; its caption names the pack and the level and follows the
// language. It sits on a slot that stays active and shows or hides `button`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

class ContinueButton : public engine::ComponentOf<ContinueButton> {
public:
    engine::Ref<engine::GameObject> button;
    // "Easy · Level 13".
    engine::Ref<engine::Text> where;

    void start() override;
    void onEnable() override;
    // Shows or hides the button for the progress as it stands.
    void Refresh();
    void OnClick();

    void fields(engine::FieldVisitor& v) override { v("button", button)("where", where); }

private:
    int pack_ = -1, level_ = -1;
    engine::RoutineHandle sequence_;
};
