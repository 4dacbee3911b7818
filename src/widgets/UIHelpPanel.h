// A help panel whose animation starts from its beginning each time the panel
// is shown.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Animator;
}

class UIHelpPanel : public engine::ComponentOf<UIHelpPanel> {
public:
    static constexpr const char* kAnimState = "Base Layer.SimpleHelpAnim";

    engine::Ref<engine::Animator> HelpAnimator;
    int HelpAnimState = 0;

    void start() override;
    void onEnable() override;

    void fields(engine::FieldVisitor& v) override { v("HelpAnimator", HelpAnimator)("HelpAnimState", HelpAnimState); }
};
