/*
 * Keeps one button per level of the current pack and refits the row of buttons whenever the grid
 * is enabled. Rebuild reuses the buttons it has, adds missing ones from the template, sets each to
 * playable or locked, and destroys the surplus. A button's index in levelButtons, its sibling
 * index and its level position must agree, because a click starts the level at the sibling index.
 * Selection, title and scrolling come afterwards, since they rely on the finished list.
 */
#include "menus/UILevelButtonManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "menus/MenuLinks.h"
#include "menus/PackProgress.h"
#include "menus/UICenterToItem.h"
#include "menus/UILevelButton.h"
#include "menus/UISetGridHeight.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "shell/ViewsControl.h"

void UILevelButtonManager::onEnable() { Rebuild(); }

void UILevelButtonManager::Rebuild() {
    // PackList is used here, not LoadedPacks, so the grid can be built before the controller
    // reports every pack read.
    std::vector<LevelPack>* packs = menus::PackList();
    ViewsControl* views = menus::Views();
    if (!packs || !views) return;
    const int packnum = views->packnum;
    if (packnum < 0 || packnum >= static_cast<int>(packs->size())) return;
    const LevelPack& pack = (*packs)[static_cast<std::size_t>(packnum)];
    const bool finished = menus::PackFinished(packnum);

    // A button destroyed from outside has no place in the grid any more.
    std::erase_if(levelButtons, [](const engine::Ref<UILevelButton>& b) { return !b; });

    // At most kMaxNewButtons are made in one rebuild, so a longer pack stays short of buttons
    // until later rebuilds add the rest.
    for (int made = 0; static_cast<int>(levelButtons.size()) < pack.no_levels && made < kMaxNewButtons; ++made)
        levelButtons.push_back(&AddButton(static_cast<int>(levelButtons.size())));

    std::vector<engine::Ref<UILevelButton>> kept;
    for (std::size_t j = 0; j < levelButtons.size(); ++j) {
        UILevelButton& b = *levelButtons[j];
        const int level = static_cast<int>(j);
        if (b.solvedMark)
            b.solvedMark->setActive(level < pack.no_levels &&
                                    menus::StateOfLevel(pack, finished, level) == menus::LevelState::Solved);
        // With 20 levels, 5 unlocked and 25 buttons left from a longer pack, indices 0 to 4 become
        // playable, 5 to 19 locked, and 20 to 24 are destroyed. Reused buttons may come from any
        // of these states, so both surviving branches set text, picture and interactability in
        // full.
        if (level < pack.no_levelsUnlocked) {
            if (b.buttonGraphic) b.buttonGraphic->sprite = levelNormal;
            if (b.buttonText) {
                b.buttonText->setEnabled(true);
                b.buttonText->text = std::to_string(level + 1);
            }
            if (b.button) b.button->interactable = true;
            b.gameObject().setActive(true);
        } else if (level >= pack.no_levels) {
            b.gameObject().setActive(false);
            b.gameObject().destroy();
            // Skipping the push keeps the destroyed button out of the list that replaces
            // levelButtons.
            continue;
        } else {
            if (b.buttonText) b.buttonText->setEnabled(false);
            if (b.buttonGraphic) b.buttonGraphic->sprite = levelLocked;
            if (b.button) b.button->interactable = false;
            b.gameObject().setActive(true);
        }
        kept.push_back(levelButtons[j]);
    }
    levelButtons = std::move(kept);
    // The first arrow key goes to the level the player would play next.
    engine::Canvas* canvas = nullptr;
    // The search starts at the grid itself and climbs, so the nearest enclosing canvas gets the
    // default button.
    for (engine::GameObject* o = &gameObject(); o && !canvas; o = o->parent())
        canvas = o->getComponent<engine::Canvas>();
    if (canvas && !levelButtons.empty()) {
        // A fully solved pack gives -1, which becomes the first button. The range check below is
        // still needed, as the cap on new buttons can leave the list shorter than the pack.
        const int next = std::max(0, menus::FirstUnsolvedLevel(pack, finished));
        if (next < static_cast<int>(levelButtons.size()))
            canvas->mainButton = levelButtons[static_cast<std::size_t>(next)]->button.get();
    }
    // Last: a pack name without a translation ends the rebuild here.
    if (packTitle) packTitle->text = menus::TranslateLowerCased(pack.name);

    ScrollToCurrentLevel(views->levelnum);
}

UILevelButton& UILevelButtonManager::AddButton(int position) {
    if (!levelButtonTemplate) throw std::runtime_error("the level grid has no button template");
    engine::GameObject& copy = engine::GameObject::instantiate(*levelButtonTemplate, &gameObject());
    // The click handler reads the level from the sibling index, so a new button must come after
    // all earlier ones.
    copy.setAsLastSibling();
    // Button j always stands for level j + 1, whichever pack is shown.
    copy.setName(levelButtonTemplate->name() + " " + std::to_string(position + 1));
    UILevelButton* button = copy.getComponent<UILevelButton>();
    if (!button) {
        // The copy is already a child of the grid; left there, it would take up a sibling index
        // and shift the levels of later buttons.
        copy.destroy();
        throw std::runtime_error("the level button template '" + levelButtonTemplate->name() +
                                 "' has no UILevelButton");
    }
    return *button;
}

void UILevelButtonManager::ScrollToCurrentLevel(int levelnum) {
    // A level outside the list, such as a negative one, leaves the scroll position where it was.
    if (!scriptCenterToItem || levelnum < 0 || levelnum >= static_cast<int>(levelButtons.size())) return;
    // New buttons get their cells only at the end of the frame; the scroll
    // position needs them, and the grid's height, now.
    if (auto* grid = gameObject().getComponent<engine::GridLayoutGroup>()) grid->layout();
    if (auto* height = gameObject().getComponent<UISetGridHeight>()) height->UpdateRectTransform();
    scriptCenterToItem->CenterOnItem(levelButtons[static_cast<std::size_t>(levelnum)]->gameObject());
}

void UILevelButtonManager::fields(engine::FieldVisitor& v) {
    // Sprites are shown to the visitor by name through local strings, empty for a missing sprite.
    // A visitor that writes to them changes only these copies, so the sprites have to be set by
    // SetUpLevelButtons or other code.
    std::string normalName = levelNormal ? levelNormal->name : "", lockedName = levelLocked ? levelLocked->name : "";
    v("levelButtons", levelButtons)("levelButtonTemplate", levelButtonTemplate)("packTitle", packTitle)(
        "updateList", updateList)("levelNormal", normalName)("levelLocked", lockedName)("scriptCenterToItem",
                                                                                        scriptCenterToItem);
}
