// One pack of levels as read from a pack file.
//
// The level loader's pack list owns the packs and each pack owns its levels
// for the whole run; every other part holds references. Appending to `levels`
// may move them, so references are taken only once loading is done.
#pragma once

#include <string>
#include <vector>

#include "puzzle/Difficulty.h"
#include "puzzle/Level.h"

struct LevelPack {
    std::string name;
    // Sort key of the packs and key of the pack's saved progress.
    int id = 0;
    // Stored only.
    std::string imagepack;
    // Levels offered; the unlocked count never exceeds it.
    int no_levels = 0;
    // The first n levels are playable.
    int no_levelsUnlocked = 1;
    Difficulty difficulty{};
    std::vector<Level> levels;
};
