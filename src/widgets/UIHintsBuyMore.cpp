/*
 * Switches the refill panel's object and its optional backdrop on or off together.
 */
#include "widgets/UIHintsBuyMore.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

void UIHintsBuyMore::setActive(bool active) {
    if (gradient) gradient->setEnabled(active);
    gameObject().setActive(active);
}
