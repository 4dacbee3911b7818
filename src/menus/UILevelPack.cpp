#include "menus/UILevelPack.h"

#include "localization/UpperCase.h"
#include "menus/MenuLinks.h"
#include "platform/core/Log.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

void UILevelPack::setPackname(const std::string& name) {
    const std::string& shown = menus::TranslateLowerCased(name);
    if (packName) packName->text = shown;
}

void UILevelPack::setDifText(const std::string& difString) {
    if (difText) difText->text = ToUpperText(difString);
}

void UILevelPack::setDifColor(engine::Color difColor) {
    if (difText) difText->color = difColor;
}

void UILevelPack::onClick() {
    engine::Log::info("OnClick");
    menus::PlayTapSound();
    enterLevelPack();
}

void UILevelPack::enterLevelPack() {
    ViewsControl* views = menus::Views();
    if (!views) return;
    views->SwitchPack(gameObject().siblingIndex());
    views->SwitchView(static_cast<int>(GameView::LevelSelect));
}

void UILevelPack::fields(engine::FieldVisitor& v) {
    std::string shownPack = levelPack ? levelPack->name : "";
    v("difText", difText)("packName", packName)("levelPack", shownPack);
}
