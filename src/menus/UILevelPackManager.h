// The pack screen's list of pack buttons. The screen switcher asks it to
// bring the buttons up to date before the pack screen shows.
#pragma once

#include "platform/core/Component.h"

class UILevelPackManager : public engine::ComponentOf<UILevelPackManager> {
public:
    // Brings the pack buttons up to date with the packs and their progress.
    // Nothing to bring up to date until the pack screen has its buttons.
    void UpdateLevelPacks() {}
};
