// A level button: picks the level of its place in the level grid and shows
// the board. Loading the level is left to whoever handles the board.
// The game scene uses none (its level buttons are UILevelButton): it is kept
// because the design names it.
#pragma once

#include "platform/core/Component.h"

class LevelSelector : public engine::ComponentOf<LevelSelector> {
public:
    void OnClick();
};
