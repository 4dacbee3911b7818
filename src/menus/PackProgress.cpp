#include "menus/PackProgress.h"

#include <algorithm>

namespace menus {

int SolvedLevels(const LevelPack& pack, bool finished) {
    const int total = std::max(0, pack.no_levels);
    if (finished) return total;
    // A count read from a hand-edited file may be the lowest int: clamp before subtracting.
    return std::clamp(std::max(pack.no_levelsUnlocked, 1) - 1, 0, total);
}

LevelState StateOfLevel(const LevelPack& pack, bool finished, int level) {
    if (level < SolvedLevels(pack, finished)) return LevelState::Solved;
    return level < std::max(1, pack.no_levelsUnlocked) ? LevelState::Open : LevelState::Locked;
}

int FirstUnsolvedLevel(const LevelPack& pack, bool finished) {
    int solved = SolvedLevels(pack, finished);
    return solved < pack.no_levels ? solved : -1;
}

}  // namespace menus
