/*
 * On a click, stores the object's place among its siblings as the level number and shows the board
 * through the shared controller.
 */
#include "shell/LevelSelector.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "shell/GameControl.h"
#include "shell/ViewsControl.h"

void LevelSelector::OnClick() {
    GameControl* control = GameControl::me.get();
    if (!control || !control->viewsControl)
        throw std::logic_error("LevelSelector: no game controller with a screen switcher");
    ViewsControl& views = *control->viewsControl;
    // Set before the switch, so the board already finds the chosen level when it appears.
    views.levelnum = gameObject().siblingIndex();
    views.SwitchView(GameView::PlayGame);
}
