/*
 * Puts the values it is handed into one pack button's labels and bar, and turns a press into a
 * screen change: the tap sound plays, the pack is chosen, then the level screen opens. Labels and
 * bar may be unset; an unset one is passed over.
 */
#include "menus/UILevelPack.h"

#include <algorithm>

#include "platform/core/GameObject.h"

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

void UILevelPack::setProgress(int solved, int total) {
    if (progressText) progressText->text = std::to_string(solved) + " / " + std::to_string(total);
    if (progressBar) {
        // 12 of 80 gives 0.15, a bar over 15% of its parent's width. A total of 0 gives 0 without
        // dividing, and the bar is then hidden.
        float share = total > 0 ? std::clamp(static_cast<float>(solved) / static_cast<float>(total), 0.f, 1.f) : 0.f;
        progressBar->rect().anchorMax.x = share;
        progressBar->setActive(share > 0);
    }
}

void UILevelPack::onClick() {
    engine::Log::info("OnClick");
    menus::PlayTapSound();
    enterLevelPack();
}

void UILevelPack::enterLevelPack() {
    ViewsControl* views = menus::Views();
    if (!views) return;
    // The pack is chosen first, because the level screen builds its grid for the current pack as
    // it is shown.
    views->SwitchPack(gameObject().siblingIndex());
    views->SwitchView(static_cast<int>(GameView::LevelSelect));
}

void UILevelPack::fields(engine::FieldVisitor& v) {
    std::string shownPack = levelPack ? levelPack->name : "";
    v("difText", difText)("packName", packName)("progressText", progressText)("progressBar", progressBar)("levelPack",
                                                                                                          shownPack);
}
