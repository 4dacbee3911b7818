/*
 * Runs a praise banner through its animator and one visible object. SetEnabled picks the word and
 * rewinds the animation, then update copies the animator's progress into animEnded. needsFrames
 * asks for updates just while that flag is out of date.
 */
#include "widgets/UIColumnComplete.h"

#include "localization/LanguageManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"

std::vector<std::string> UIColumnComplete::messages(kPraiseDefaults.begin(), kPraiseDefaults.end());

std::vector<std::string> UIColumnComplete::TranslatedMessages() {
    std::vector<std::string> words;
    // A banner must still praise; the English word stands in.
    for (std::size_t i = 0; i < kPraiseKeys.size(); ++i)
        words.push_back(TranslateOr(kPraiseKeys[i], kPraiseDefaults[i]));
    return words;
}

void UIColumnComplete::awake() {
    messages = TranslatedMessages();
    // A level loaded in the frame its screen appears resets the banner before its start.
    ColumnCompleteAnimState = engine::Animator::StringToHash(kAnimState);
}

void UIColumnComplete::start() {
    ColumnCompleteAnimState = engine::Animator::StringToHash(kAnimState);
    if (CompleteAnimator) CompleteAnimator->speed = 0;
}

// Only until animEnded has caught up with the animation.
bool UIColumnComplete::needsFrames() const {
    // Normalized time passes 1 after one full run. At 1.2 with animEnded still false this returns
    // true; update then sets the flag and the two agree again.
    return CompleteAnimator && animEnded != (CompleteAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1);
}

void UIColumnComplete::update() {
    if (CompleteAnimator) animEnded = CompleteAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1;
}

void UIColumnComplete::SetEnabled(bool enabled) {
    // Translated again on each call, so a language changed since awake reaches the next word
    // chosen.
    messages = TranslatedMessages();
    if (CompleteAnimator) CompleteAnimator->setEnabled(enabled);
    if (!enabled) {
        if (CompleteAnimator) {
            CompleteAnimator->speed = 0;
            CompleteAnimator->Play(ColumnCompleteAnimState, 0, 0);
        }
    } else if (!graphics || !graphics->activeSelf()) {
        int index = engine::Random::range(0, static_cast<int>(messages.size()));
        if (completedText) completedText->text = messages[index];
        // Cleared at once, so a wait on this flag cannot end on the previous showing's result
        // before update runs.
        animEnded = false;
        if (CompleteAnimator) {
            CompleteAnimator->Play(ColumnCompleteAnimState, 0, 0);
            CompleteAnimator->speed = 1;
        }
    }
    // Must come last: the branch above reads the old active flag to tell a new showing from a
    // repeated one.
    if (graphics) graphics->setActive(enabled);
}
