#include "widgets/UIHelpPanel.h"

#include "platform/anim/Animator.h"

void UIHelpPanel::start() { HelpAnimState = engine::Animator::StringToHash(kAnimState); }

void UIHelpPanel::onEnable() {
    // The first showing comes before start: the state machine's entry state plays then.
    if (HelpAnimator && HelpAnimState != 0) HelpAnimator->Play(HelpAnimState, 0, 0);
}
