// The level screen's grid: rebuilt for the current pack each time the screen
// is shown, then scrolled to the current level.
//
// Button j stands for level j and is the grid's child j. Solved levels wear
// their mark beside the number. The screen's title names the pack. Levels below the
// pack's unlocked count are playable and show their number (this test comes
// first, so it holds even beyond the pack's level count); the other levels up
// to the level count show the locked picture and cannot be pressed; buttons
// beyond both are removed. Missing buttons are made from the template, at
// most kMaxNewButtons per showing, so a very long pack fills up over several
// showings. With no valid pack position nothing is rebuilt, and with no
// valid level position nothing is scrolled.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Text.h"

class UICenterToItem;
class UILevelButton;

class UILevelButtonManager : public engine::ComponentOf<UILevelButtonManager> {
public:
    static constexpr int kMaxNewButtons = 100;

    std::vector<engine::Ref<UILevelButton>> levelButtons;
    // Copied for every new button; it must carry a UILevelButton.
    engine::Ref<engine::GameObject> levelButtonTemplate;
    // The level screen's title: the shown pack's name.
    engine::Ref<engine::Text> packTitle;
    // Kept for the scene.
    bool updateList = false;
    engine::SpritePtr levelNormal;
    engine::SpritePtr levelLocked;
    engine::Ref<UICenterToItem> scriptCenterToItem;

    void onEnable() override;
    void UpdateList() {}

    void fields(engine::FieldVisitor& v) override;

private:
    void Rebuild();
    UILevelButton& AddButton(int position);
    void ScrollToCurrentLevel(int levelnum);
};
