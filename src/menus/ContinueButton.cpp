/*
 * Each refresh works out the pack played last and its first unsolved level, and a click starts
 * exactly that cached pair.
 */
#include "menus/ContinueButton.h"

#include "localization/LanguageManager.h"
#include "menus/MenuLinks.h"
#include "menus/PackProgress.h"
#include "menus/UILevelButton.h"
#include "platform/core/Engine.h"
#include "shell/ViewsControl.h"

void ContinueButton::start() {
    if (LanguageManager* language = LanguageManager::instance.get())
        language->languageChanged.addListener(*this, &ContinueButton::Refresh);
    Refresh();
}

void ContinueButton::onEnable() { Refresh(); }

void ContinueButton::Refresh() {
    pack_ = menus::LastPlayedPack();
    const std::vector<LevelPack>* packs = menus::LoadedPacks();
    level_ = pack_ >= 0 && packs
                 ? menus::FirstUnsolvedLevel((*packs)[static_cast<std::size_t>(pack_)], menus::PackFinished(pack_))
                 : -1;
    const bool shown = level_ >= 0;
    if (button) button->setActive(shown);
    // level_ counts from 0, so 12 is captioned 13. Past this check packs cannot be null, since a
    // null list leaves level_ at -1.
    if (!shown || !where) return;
    where->text = menus::TranslateLowerCased((*packs)[static_cast<std::size_t>(pack_)].name) + " \u00B7 " +
                  menus::Translate("level") + " " + std::to_string(level_ + 1);
}

void ContinueButton::OnClick() {
    // The target is worked out afresh, so a click acts on current progress. The pack is switched
    // first because PlayLevel is given only a level position.
    Refresh();
    ViewsControl* views = menus::Views();
    if (level_ < 0 || !views) return;
    stopRoutine(sequence_);
    views->SwitchPack(pack_);
    sequence_ = UILevelButton::StartPlayLevel(*this, level_);
}
