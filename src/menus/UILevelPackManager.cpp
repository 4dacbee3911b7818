/*
 * Walks the pack buttons and the loaded pack list side by side by index, pushing each pack's
 * difficulty, progress and name into the button at the same place. Packs beyond the last button
 * are not shown.
 */
#include "menus/UILevelPackManager.h"

#include "menus/MenuLinks.h"
#include "menus/PackProgress.h"
#include "menus/UILevelPack.h"
#include "platform/core/GameObject.h"

engine::Ref<UILevelPackManager> UILevelPackManager::instance;

void UILevelPackManager::awake() {
    if (!instance) instance = this;
    if (instance.get() != this) gameObject().destroy();
}

void UILevelPackManager::UpdateLevelPacks() {
    const std::vector<LevelPack>* packs = menus::LoadedPacks();
    if (!packs) return;
    const std::size_t n = packs->size();
    for (std::size_t i = 0; i < levelPacksUI.size(); ++i) {
        UILevelPack* button = levelPacksUI[i].get();
        if (!button) continue;
        // Set in both directions, so a button hidden earlier comes back once its pack exists: with
        // 3 packs, buttons 0 to 2 show and the rest hide.
        button->gameObject().setActive(i < n);
        if (i >= n) continue;
        const LevelPack& pack = (*packs)[i];
        // The colour goes first: a caption whose key is missing still shows
        // its difficulty's colour.
        switch (pack.difficulty) {
            case Difficulty::hard:
                button->setDifColor(hardColor);
                button->setDifText(menus::TranslateLowerCased(hardString));
                break;
            case Difficulty::medium:
                button->setDifColor(mediumColor);
                button->setDifText(menus::TranslateLowerCased(mediumString));
                break;
            case Difficulty::easy:
                button->setDifColor(easyColor);
                button->setDifText(menus::TranslateLowerCased(easyString));
                break;
        }
        button->setProgress(menus::SolvedLevels(pack, menus::PackFinished(static_cast<int>(i))), pack.no_levels);
        button->setPackname(pack.name);
        // Points into the loaded list itself, not at a copy, so it holds only while that vector
        // keeps its elements in place.
        button->levelPack = &pack;
    }
}

void UILevelPackManager::fields(engine::FieldVisitor& v) {
    v("easyColor", easyColor)("mediumColor", mediumColor)("hardColor", hardColor)("easyString", easyString)(
        "mediumString", mediumString)("hardString", hardString)("levelPacksUI", levelPacksUI);
}
