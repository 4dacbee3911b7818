/*
 * Activates the pause screen's root directly, bypassing SwitchView, and throws when no switcher
 * was set.
 */
#include "shell/UIPlayButtonBack.h"

#include <stdexcept>

#include "shell/ViewsControl.h"

void UIPlayButtonBack::onClick() {
    if (!viewsControl) throw std::logic_error("UIPlayButtonBack: no viewsControl set");
    viewsControl->ViewRoot(static_cast<int>(GameView::Pause)).setActive(true);
}
