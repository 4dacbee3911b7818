/*
 * Passes a column title's text, colour and visibility straight to its text object; without one,
 * each call does nothing.
 */
#include "widgets/UIColHeader.h"

#include "platform/ui/Text.h"

void UIColHeader::SetVisible(bool visible) {
    if (headerText) headerText->setEnabled(visible);
}

void UIColHeader::SetHeaderText(const std::string& titletext) {
    if (headerText) headerText->text = titletext;
}

void UIColHeader::SetHeaderColor(engine::Color color) {
    if (headerText) headerText->color = color;
}
