/*
 * Fills in and shows the victory panel. initialize sets both texts before activating the panel, so
 * it does not appear with old ones. References left empty are skipped.
 */
#include "widgets/UIVictory.h"

#include "localization/TranstatedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void UIVictory::setActive(bool active) {
    if (gradient) gradient->setEnabled(active);
    gameObject().setActive(active);
}

void UIVictory::setTexts(const std::string& titleText, const std::string& bodyText) {
    if (title) title->text = titleText;
    if (description) description->text = bodyText;
}

void UIVictory::setNextCaption(const std::string& key) {
    if (!nextLevelCaption) return;
    // Stored before UpdateText, which refreshes the caption for the new key.
    nextLevelCaption->key = key;
    nextLevelCaption->UpdateText();
}

void UIVictory::initialize(const std::string& titleText, const std::string& bodyText) {
    setTexts(titleText, bodyText);
    setActive(true);
}
