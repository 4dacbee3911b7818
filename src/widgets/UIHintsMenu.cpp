/*
 * Switches the hint panel between two layouts. showAlone moves hint1 to the centre and hides
 * hint2; showPair undoes both and clears the message, so the calls may come in either order.
 */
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
    if (hint1 && pairPlace_) {
        engine::RectTransform& r = hint1->gameObject().rect();
        r.anchorMin = pairPlace_->anchorMin;
        r.anchorMax = pairPlace_->anchorMax;
        r.anchoredPosition = pairPlace_->position;
    }
    if (hint2) hint2->gameObject().setActive(true);
    if (message) {
        message->text.clear();
        message->setEnabled(false);
    }
}

void UIHintsMenu::showAlone(const std::string& text) {
    if (hint2) hint2->gameObject().setActive(false);
    if (hint1) {
        engine::RectTransform& r = hint1->gameObject().rect();
        // Saved just once: a second showAlone in a row would otherwise store the centre, and
        // showPair could not move hint1 back.
        if (!pairPlace_) pairPlace_ = Place{r.anchorMin, r.anchorMax, r.anchoredPosition};
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.anchoredPosition = {0, 0};
    }
    if (message) {
        message->text = text;
        message->setEnabled(true);
    }
}
