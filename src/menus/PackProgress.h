// How far the player is in a pack, as the pack and level screens show it.
//
// Winning level L unlocks L + 1, so the solved levels are the unlocked ones
// less the one open level; the last level of a pack unlocks nothing, so a
// pack whose completion flag is set counts every level solved.
#pragma once

#include "puzzle/LevelPack.h"

namespace menus {

enum class LevelState { Solved, Open, Locked };

int SolvedLevels(const LevelPack& pack, bool finished);
LevelState StateOfLevel(const LevelPack& pack, bool finished, int level);
// The first level not yet solved, or -1 when every level is.
int FirstUnsolvedLevel(const LevelPack& pack, bool finished);

}  // namespace menus
