#include "widgets/UIHintsMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "widgets/UICard.h"

void UIHintsMenu::setActive(bool active) {
    if (gradient) gradient->setEnabled(active);
    gameObject().setActive(active);
}

void UIHintsMenu::showPair() {
    if (hint2) hint2->gameObject().setActive(true);
    if (message) {
        message->text.clear();
        message->setEnabled(false);
    }
}

void UIHintsMenu::showAlone(const std::string& text) {
    if (hint2) hint2->gameObject().setActive(false);
    if (message) {
        message->text = text;
        message->setEnabled(true);
    }
}
