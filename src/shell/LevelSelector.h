// A level button: picks the level of its place in the level grid and shows
// the board. Loading the level is left to whoever handles the board.
#pragma once

#include "platform/core/Component.h"

class LevelSelector : public engine::ComponentOf<LevelSelector> {
public:
    void OnClick();
};
