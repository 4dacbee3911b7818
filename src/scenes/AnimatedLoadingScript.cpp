/*
 * A repeating timer rebuilds the whole label from a running counter; without a label the counter
 * stands still.
 */
#include "scenes/AnimatedLoadingScript.h"

#include "platform/ui/Text.h"

void AnimatedLoadingScript::start() {
    invokeRepeating([this] { UpdateText(); }, 0, kPeriod);
}

void AnimatedLoadingScript::UpdateText() {
    if (!loadingText) return;
    loadingText->text = "LOADING";
    for (int i = 0; i < itr % 3 + 1; ++i) loadingText->text += ".";
    ++itr;
}
