// The bot's choice of move stays inside the level it is given, whatever the
// level claims about its size.
#include <gtest/gtest.h>

#include <string>

#include "devtools/AutoPlayer.h"
#include "puzzle/Level.h"

TEST(AutoPlayerMove, ALevelClaimingMoreColumnsThanItHoldsIsReadOnlyWhereItHasCards) {
    // 100 groups of 4 claimed, a board state of 16 cards and solutions for 2 groups.
    Level level;
    level.rows = 4;
    level.columns = 100;
    for (int g = 0; g < 2; ++g) {
        Column column;
        for (int r = 0; r < 4; ++r) column.list.push_back("c" + std::to_string(g) + std::to_string(r));
        level.solutionColumns.push_back(column);
    }
    for (int p = 0; p < 16; ++p)
        level.CurrentState.push_back("c" + std::to_string((p + 4) % 16 / 4) + std::to_string(p % 4));
    level.CurrentSolved.assign(100, false);
    std::optional<AutoPlayer::Move> move = AutoPlayer::NextMove(level);
    ASSERT_TRUE(move);
    EXPECT_LT(move->from, 16);
    EXPECT_LT(move->to, 16);

    level.rows = 0;
    EXPECT_FALSE(AutoPlayer::NextMove(level));
}
