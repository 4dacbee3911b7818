// What the pack and level screens say of a pack's progress.
#include <gtest/gtest.h>

#include "menus/PackProgress.h"

using menus::LevelState;

namespace {

LevelPack pack(int levels, int unlocked) {
    LevelPack p;
    p.no_levels = levels;
    p.no_levelsUnlocked = unlocked;
    return p;
}

struct Case {
    const char* what;
    LevelPack pack;
    bool finished;
    // firstUnsolved is a zero-based index, or -1 when no level is left to solve.
    int solved, firstUnsolved;
    // The test reads entries 0 to 2 without a bounds check, so each case needs three.
    std::vector<LevelState> states;  // of levels 0, 1, 2
};

// While the flag is false, n unlocked levels mean n - 1 solved and level n - 1 open: 2 unlocked
// give 1 solved and index 1 as the first unsolved. At 3 of 3 the count cannot tell whether the
// last level was won, so the flag decides. A count of 9 would give 8 solved and is held to 3, and
// a count of 0 is treated as 1.
const Case kCases[] = {
    {"a new pack", pack(3, 1), false, 0, 0, {LevelState::Open, LevelState::Locked, LevelState::Locked}},
    {"one level won", pack(3, 2), false, 1, 1, {LevelState::Solved, LevelState::Open, LevelState::Locked}},
    {"the last level open", pack(3, 3), false, 2, 2, {LevelState::Solved, LevelState::Solved, LevelState::Open}},
    {"the last level won: the flag counts it",
     pack(3, 3),
     true,
     3,
     -1,
     {LevelState::Solved, LevelState::Solved, LevelState::Solved}},
    {"a damaged count above the levels",
     pack(3, 9),
     false,
     3,
     -1,
     {LevelState::Solved, LevelState::Solved, LevelState::Solved}},
    {"a damaged count below one", pack(3, 0), false, 0, 0, {LevelState::Open, LevelState::Locked, LevelState::Locked}},
};

}  // namespace

TEST(PackProgress, SolvedCountFirstUnsolvedAndEachLevelsState) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(menus::SolvedLevels(c.pack, c.finished), c.solved);
        EXPECT_EQ(menus::FirstUnsolvedLevel(c.pack, c.finished), c.firstUnsolved);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(menus::StateOfLevel(c.pack, c.finished, level), c.states[level]) << "level " << level;
    }
}
