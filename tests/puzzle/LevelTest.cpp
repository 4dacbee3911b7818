/*
 * Tests the rules of Level, a board of named cards stored as one flat list, column after column.
 * The table-driven suites build a level with makeLevel or makeGridLevel, act on it and compare the
 * state that results. PlaySwapPlaces ties the rules together: it refuses locked positions, moves
 * two cards, checks the columns touched, then updates CurrentSolved, LockedList and SolvedAll. On
 * hard a finished column may take over another group, which reorders headers and solutionColumns
 * together; on easy and medium it must hold the group of its own index.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"
#include "puzzle/Level.h"
#include "puzzle/LevelBuilder.h"

namespace {

using puzzletest::makeGridLevel;
using puzzletest::makeLevel;
using puzzletest::Names;
using puzzletest::setBoard;

// Shared by the suites below through their name field. GoogleTest builds test names from it, so
// names within a suite must be unique and made of letters and digits.
template <class Param>
std::string caseName(const testing::TestParamInfo<Param>& info) {
    return info.param.name;
}

struct InitCase {
    std::string name;
    Difficulty difficulty;
    std::vector<int> locks;
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class LevelInit : public testing::TestWithParam<InitCase> {};

TEST_P(LevelInit, ResetsTheBoardToTheSolvedOrderWithTheStartingLocks) {
    const InitCase& c = GetParam();
    Level level = makeGridLevel(c.difficulty, 4, 4);
    // Each field starts out wrong, the board and the solved flags also in size, so a field that
    // initLevel skipped would show.
    level.CurrentState = {"x"};
    level.CurrentSolved = {true};
    level.LockedList = {0, 1, 2, 3, 4, 5, 6};
    level.SolvedAll = true;

    level.initLevel();

    EXPECT_EQ(level.CurrentState,
              (Names{"a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3", "c0", "c1", "c2", "c3", "d0", "d1", "d2", "d3"}));
    // The board is in solved order, yet no column counts as solved: initLevel clears the flags and
    // does not evaluate the columns.
    EXPECT_EQ(level.CurrentSolved, std::vector<bool>(4, false));
    EXPECT_FALSE(level.SolvedAll);
    EXPECT_EQ(level.LockedList, c.locks);
}

// Four rows make column 0 the positions 0 to 3 and column 1 the positions 4 to 7, so easy and
// medium lock the first three cards of a and the first two of b. Hard starts without locks, and so
// do the values 0 and 7.
INSTANTIATE_TEST_SUITE_P(, LevelInit,
                         testing::Values(InitCase{"easy", Difficulty::easy, {0, 1, 2, 4, 5}},
                                         InitCase{"medium", Difficulty::medium, {0, 1, 2, 4, 5}},
                                         InitCase{"hard", Difficulty::hard, {}},
                                         InitCase{"zero", static_cast<Difficulty>(0), {}},
                                         InitCase{"seven", static_cast<Difficulty>(7), {}}),
                         caseName<InitCase>);

// simpleLockedList is shared by Level objects, so each level needs its own copy: were LockedList
// tied to it, the 3 pushed here would turn up in the next start.
TEST(LevelStartingLocks, AreAFreshCopyEachTime) {
    Level level = makeGridLevel(Difficulty::easy, 4, 4);
    level.LockedList.push_back(3);
    level.initLevel();
    EXPECT_EQ(Level::simpleLockedList, (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(level.LockedList, Level::simpleLockedList);
}

struct PermissionCase {
    std::string name;
    int i;
    int j;
    bool allowed;
};
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class LevelSwapPermission : public testing::TestWithParam<PermissionCase> {};

TEST_P(LevelSwapPermission, RefusesAnySwapTouchingALockedPosition) {
    const PermissionCase& c = GetParam();
    Level level = makeGridLevel(Difficulty::easy, 4, 4);
    // One card per column is out of place, and none of the swaps in the table completes a column.
    // That keeps the lock list at its starting value, which the last check relies on.
    setBoard(level,
             {{"a0", "a1", "a2", "d3"}, {"b0", "b1", "c3", "b3"}, {"c0", "c1", "c2", "b2"}, {"d0", "d1", "d2", "a3"}});
    const Names before = level.CurrentState;

    EXPECT_EQ(level.CheckSwapPlaces(c.i, c.j), c.allowed);
    EXPECT_EQ(level.PlaySwapPlaces(c.i, c.j), c.allowed);

    Names expected = before;
    if (c.allowed) std::swap(expected[c.i], expected[c.j]);
    EXPECT_EQ(level.CurrentState, expected);
    EXPECT_EQ(level.LockedList, Level::simpleLockedList);
}

// Easy locks 0, 1, 2, 4 and 5, so 3 and everything from 6 up is free. One locked end is enough for
// a refusal, in either argument. A free position may be swapped with itself, which leaves the
// board as it was, while 5 with itself is refused.
INSTANTIATE_TEST_SUITE_P(
    , LevelSwapPermission,
    testing::Values(PermissionCase{"freeWithFree", 3, 6, true}, PermissionCase{"lockedFirst", 2, 7, false},
                    PermissionCase{"lockedSecond", 7, 2, false}, PermissionCase{"bothLocked", 0, 5, false},
                    PermissionCase{"freeWithItself", 3, 3, true}, PermissionCase{"lockedWithItself", 5, 5, false},
                    PermissionCase{"acrossTheBoard", 6, 15, true}),
    caseName<PermissionCase>);

struct SolvedCheckCase {
    std::string name;
    Difficulty difficulty;
    std::vector<Names> groups;
    std::vector<Names> board;
    // Flags as they stand before the call; a group whose index is flagged here is taken and cannot
    // be claimed by another column.
    std::vector<bool> solvedBefore;
    int column;
    bool solved;
    // headerN marks the group that was given at index N, so the order shows which groups changed
    // places.
    Names headersAfter;
};
void PrintTo(const SolvedCheckCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Names> kThreeGroups{{"a0", "a1"}, {"b0", "b1"}, {"c0", "c1"}};
// Groups 1 and 2 hold the same names, so a column of x and y fits both and the choice between them
// shows.
const std::vector<Names> kTwinGroups{{"a0", "a1"}, {"x", "y"}, {"x", "y"}};
const Names kHeadersUnchanged{"header0", "header1", "header2"};

class LevelSolvedCheckFull : public testing::TestWithParam<SolvedCheckCase> {};

TEST_P(LevelSolvedCheckFull, SwitchesGroupsOnlyOnHardAndOnlyToAFreeGroup) {
    const SolvedCheckCase& c = GetParam();
    Level level = makeLevel(c.difficulty, c.groups);
    setBoard(level, c.board);
    level.CurrentSolved = c.solvedBefore;

    // On a claim the claimed group moves to the index of this column, and the group that was there
    // takes the vacated index.
    EXPECT_EQ(level.SolvedCheckFull(c.column), c.solved);
    EXPECT_EQ(level.headers, c.headersAfter);
    // Groups travel with their headers.
    for (std::size_t g = 0; g < level.headers.size(); ++g) {
        // Skips the six letters of "header": header1 gives 1, the index in c.groups from which
        // this group came.
        const std::size_t original = std::stoul(level.headers[g].substr(6));
        EXPECT_EQ(level.solutionColumns[g].list, c.groups[original]) << "group at " << g;
    }
    // A solved column must match the group at its own index, which holds after a claim only
    // because the groups were exchanged.
    if (c.solved) {
        EXPECT_TRUE(level.checkSolvedColumn(c.column));
    }
}

// In hardClaimsFreeGroup column 0 holds b1 and b0, which is group 1, so groups 0 and 1 trade
// places and the headers read 1, 0, 2. The order of cards inside a column does not matter. If two
// free groups fit, the lower index wins; with group 1 already solved the search goes on to group
// 2, giving 2, 1, 0. A solved group is passed over, so column 0 full of c stays unsolved. Off
// hard, a full column of b in column 0 fails.
INSTANTIATE_TEST_SUITE_P(, LevelSolvedCheckFull,
                         testing::Values(SolvedCheckCase{"hardOwnGroup",
                                                         Difficulty::hard,
                                                         kThreeGroups,
                                                         {{"a1", "a0"}, {"b0", "c1"}, {"c0", "b1"}},
                                                         {false, false, false},
                                                         0,
                                                         true,
                                                         kHeadersUnchanged},
                                         SolvedCheckCase{"hardClaimsFreeGroup",
                                                         Difficulty::hard,
                                                         kThreeGroups,
                                                         {{"b1", "b0"}, {"a0", "c1"}, {"c0", "a1"}},
                                                         {false, false, false},
                                                         0,
                                                         true,
                                                         {"header1", "header0", "header2"}},
                                         SolvedCheckCase{"hardClaimsLowerGroup",
                                                         Difficulty::hard,
                                                         kThreeGroups,
                                                         {{"b0", "c1"}, {"a0", "a1"}, {"c0", "b1"}},
                                                         {false, false, false},
                                                         1,
                                                         true,
                                                         {"header1", "header0", "header2"}},
                                         SolvedCheckCase{"hardSkipsSolvedGroup",
                                                         Difficulty::hard,
                                                         kThreeGroups,
                                                         {{"c0", "c1"}, {"a0", "b1"}, {"b0", "a1"}},
                                                         {false, false, true},
                                                         0,
                                                         false,
                                                         kHeadersUnchanged},
                                         SolvedCheckCase{"hardFirstFreeGroupWins",
                                                         Difficulty::hard,
                                                         kTwinGroups,
                                                         {{"y", "x"}, {"a0", "x"}, {"y", "a1"}},
                                                         {false, false, false},
                                                         0,
                                                         true,
                                                         {"header1", "header0", "header2"}},
                                         SolvedCheckCase{"hardNextFreeGroupWhenFirstIsSolved",
                                                         Difficulty::hard,
                                                         kTwinGroups,
                                                         {{"y", "x"}, {"a0", "x"}, {"y", "a1"}},
                                                         {false, true, false},
                                                         0,
                                                         true,
                                                         {"header2", "header1", "header0"}},
                                         SolvedCheckCase{"hardMixedColumn",
                                                         Difficulty::hard,
                                                         kThreeGroups,
                                                         {{"a0", "b0"}, {"a1", "b1"}, {"c0", "c1"}},
                                                         {false, false, false},
                                                         0,
                                                         false,
                                                         kHeadersUnchanged},
                                         SolvedCheckCase{"mediumNeedsOwnGroup",
                                                         Difficulty::medium,
                                                         kThreeGroups,
                                                         {{"b1", "b0"}, {"a0", "c1"}, {"c0", "a1"}},
                                                         {false, false, false},
                                                         0,
                                                         false,
                                                         kHeadersUnchanged},
                                         SolvedCheckCase{"easyNeedsOwnGroup",
                                                         Difficulty::easy,
                                                         kThreeGroups,
                                                         {{"b1", "b0"}, {"a0", "c1"}, {"c0", "a1"}},
                                                         {false, false, false},
                                                         0,
                                                         false,
                                                         kHeadersUnchanged},
                                         SolvedCheckCase{"unknownDifficultyNeedsOwnGroup",
                                                         static_cast<Difficulty>(7),
                                                         kThreeGroups,
                                                         {{"b1", "b0"}, {"a0", "c1"}, {"c0", "a1"}},
                                                         {false, false, false},
                                                         0,
                                                         false,
                                                         kHeadersUnchanged}),
                         caseName<SolvedCheckCase>);

struct SwapCase {
    std::string name;
    Difficulty difficulty;
    std::vector<Names> groups;
    std::vector<Names> board;
    // Order matters on hard: the column of i is checked before the column of j.
    int i;
    int j;
    Names headersAfter;
    std::vector<bool> solvedAfter;
    // Expected in ascending order and without repeats, including locks present from the start.
    std::vector<int> locksAfter;
    bool solvedAll;
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class LevelPlaySwap : public testing::TestWithParam<SwapCase> {};

TEST_P(LevelPlaySwap, SolvesLocksAndSwitchesAsThePlayerSwaps) {
    const SwapCase& c = GetParam();
    Level level = makeLevel(c.difficulty, c.groups);
    setBoard(level, c.board);

    ASSERT_TRUE(level.PlaySwapPlaces(c.i, c.j));
    EXPECT_EQ(level.headers, c.headersAfter);
    EXPECT_EQ(level.CurrentSolved, c.solvedAfter);
    EXPECT_EQ(level.LockedList, c.locksAfter);
    EXPECT_EQ(level.SolvedAll, c.solvedAll);
}

// Four groups of four, a0 to a3 up to d0 to d3, so position p lies in column p / 4.
const std::vector<Names> kFourGroups = puzzletest::gridGroups(4, 4);

// hardOtherGroupsSwitch swaps 11 and 15, so column 2 becomes all d and column 3 all c. Column 2
// claims group 3, which sends group 2 to index 3, where column 3 matches it without a claim of its
// own. The headers end as 0, 1, 3, 2 and both columns lock. In hardColumnOfIFirst both columns end
// as a0 and a1; column 1 claims group 0, and column 2 then finds it solved and stays open, so its
// places 4 and 5 are not locked.
INSTANTIATE_TEST_SUITE_P(
    , LevelPlaySwap,
    testing::Values(
        // Column 0 solved on easy: position 3 joins the pre-locked 0, 1, 2, 4, 5.
        SwapCase{
            "easyColumnLocks",
            Difficulty::easy,
            kFourGroups,
            {{"a0", "a1", "a2", "b3"}, {"b0", "b1", "b2", "c0"}, {"a3", "c1", "c2", "c3"}, {"d0", "d1", "d2", "d3"}},
            3,
            8,
            {"header0", "header1", "header2", "header3"},
            {true, false, false, false},
            {0, 1, 2, 3, 4, 5},
            false},
        // Two columns solved at once: the lock list is appended place by place, then sorted.
        SwapCase{
            "hardTwoColumnsSorted",
            Difficulty::hard,
            kFourGroups,
            {{"a0", "a1", "a2", "c0"}, {"b0", "b1", "d3", "b3"}, {"a3", "c1", "c2", "c3"}, {"d0", "d1", "d2", "b2"}},
            3,
            8,
            {"header0", "header1", "header2", "header3"},
            {true, false, true, false},
            {0, 1, 2, 3, 8, 9, 10, 11},
            false},
        // Board column 0 completes group 1: group 1 moves to index 0, and column 1
        // then matches group 0 at its new index.
        SwapCase{"hardSwitchThenOwn",
                 Difficulty::hard,
                 puzzletest::gridGroups(2, 4),
                 {{"b0", "a0"}, {"b1", "a1"}, {"c0", "d1"}, {"d0", "c1"}},
                 1,
                 2,
                 {"header1", "header0", "header2", "header3"},
                 {true, true, false, false},
                 {0, 1, 2, 3},
                 false},
        // Both touched columns could claim group 0: the column of i gets it.
        SwapCase{"hardColumnOfIFirst",
                 Difficulty::hard,
                 kThreeGroups,
                 {{"b0", "c0"}, {"a0", "a0"}, {"a1", "a1"}},
                 3,
                 4,
                 {"header1", "header0", "header2"},
                 {false, true, false},
                 {2, 3},
                 false},
        SwapCase{"hardColumnOfIFirstReversed",
                 Difficulty::hard,
                 kThreeGroups,
                 {{"b0", "c0"}, {"a0", "a0"}, {"a1", "a1"}},
                 4,
                 3,
                 {"header2", "header1", "header0"},
                 {false, false, true},
                 {4, 5},
                 false},
        SwapCase{"hardSelfSwapReevaluatesItsColumn",
                 Difficulty::hard,
                 kThreeGroups,
                 {{"b0", "b1"}, {"a0", "c0"}, {"a1", "c1"}},
                 0,
                 0,
                 {"header1", "header0", "header2"},
                 {true, false, false},
                 {0, 1},
                 false},
        // Columns 2 and 3 end up holding each other's group: solved only on hard.
        SwapCase{
            "mediumOtherGroupsStayUnsolved",
            Difficulty::medium,
            kFourGroups,
            {{"a0", "a1", "a2", "b3"}, {"b0", "b1", "b2", "a3"}, {"d0", "d1", "d2", "c3"}, {"c0", "c1", "c2", "d3"}},
            11,
            15,
            {"header0", "header1", "header2", "header3"},
            {false, false, false, false},
            {0, 1, 2, 4, 5},
            false},
        SwapCase{
            "hardOtherGroupsSwitch",
            Difficulty::hard,
            kFourGroups,
            {{"a0", "a1", "a2", "b3"}, {"b0", "b1", "b2", "a3"}, {"d0", "d1", "d2", "c3"}, {"c0", "c1", "c2", "d3"}},
            11,
            15,
            {"header0", "header1", "header3", "header2"},
            {false, false, true, true},
            {8, 9, 10, 11, 12, 13, 14, 15},
            false},
        SwapCase{"hardLastSwapWins",
                 Difficulty::hard,
                 {{"a0", "a1"}, {"b0", "b1"}},
                 {{"a0", "b1"}, {"b0", "a1"}},
                 1,
                 3,
                 {"header0", "header1"},
                 {true, true},
                 {0, 1, 2, 3},
                 true}),
    caseName<SwapCase>);

TEST(LevelSwap, NothingMovesOnceTheLevelIsSolved) {
    Level level = makeLevel(Difficulty::hard, {{"a0", "a1"}, {"b0", "b1"}});
    setBoard(level, {{"a0", "b1"}, {"b0", "a1"}});
    ASSERT_TRUE(level.PlaySwapPlaces(1, 3));
    ASSERT_TRUE(level.SolvedAll);
    for (int i = 0; i < 4; ++i) {
        // Covers all 16 ordered pairs, a position with itself included. The winning swap has
        // locked all four positions too.
        for (int j = 0; j < 4; ++j) EXPECT_FALSE(level.PlaySwapPlaces(i, j)) << i << "," << j;
    }
    EXPECT_EQ(level.CurrentState, (Names{"a0", "a1", "b0", "b1"}));
}

TEST(LevelSwap, PositionOutsideTheBoardThrowsWithoutChangingIt) {
    // Two rows and three columns give positions 0 to 5, so 6 is the first one past the end.
    Level level = makeGridLevel(Difficulty::hard, 2, 3);
    const Names before = level.CurrentState;
    // Position 3 is valid, so both ends have to be checked before the first card is moved;
    // otherwise the board would be left half changed.
    EXPECT_THROW(level.PlaySwapPlaces(3, 6), std::out_of_range);
    EXPECT_THROW(level.PlaySwapPlaces(-1, 3), std::out_of_range);
    EXPECT_EQ(level.CurrentState, before);
    // The board stands in solved order, so checking a column would turn its flag to true; flags
    // still false show that the call stopped before that step.
    EXPECT_EQ(level.CurrentSolved, std::vector<bool>(3, false));
}

TEST(LevelLookups, ReadTheBoardColumnAfterColumn) {
    Level level = makeGridLevel(Difficulty::easy, 4, 3);
    // Row first, then column: 2 * 4 + 1 = 9.
    EXPECT_EQ(level.getIndByPos(1, 2), 9);
    // Integer division by four rows: 7 is the last place of column 1 and 8 the first of column 2.
    EXPECT_EQ(level.getColumnForIndex(7), 1);
    EXPECT_EQ(level.getColumnForIndex(8), 2);
    EXPECT_EQ(level.getCurrentByPos(3, 1), "b3");
    // Columns run from 0 to 2, so column 3 would start at position 12, one past the last card.
    EXPECT_THROW(level.getCurrentByPos(0, 3), std::out_of_range);
    EXPECT_EQ(level.getColumnStrings(2), (Names{"c0", "c1", "c2", "c3"}));
    EXPECT_THROW(level.getColumnStrings(3), std::out_of_range);
    EXPECT_EQ(level.getLockedListStrings(), (Names{"a0", "a1", "a2", "b0", "b1"}));
    EXPECT_EQ(level.getFreeListInts(), (std::vector<int>{3, 6, 7, 8, 9, 10, 11}));
    // Given a list, it returns the positions absent from that list and ignores the level's own
    // locks: 1, 2 and 4 count as free here. The argument may be unsorted; the result is ascending.
    EXPECT_EQ(level.getFreeListInts({11, 0, 5}), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
}

TEST(LevelLookups, ALevelWithoutRowsHasNoBoardPositions) {
    Level level;
    // A negative column count must give an empty board rather than a huge size once converted to
    // unsigned.
    level.columns = -2;
    level.initLevel();
    EXPECT_TRUE(level.CurrentState.empty());
    EXPECT_TRUE(level.CurrentSolved.empty());
    EXPECT_THROW(level.getColumnForIndex(0), std::out_of_range);
    level.columns = 0;
    // No column is left unsolved when there are none, so the check holds trivially.
    EXPECT_TRUE(level.checkSolvedAll());
}

TEST(LevelPrintStrings, LogsEachNameAfterASeparator) {
    engine::LogCapture cap;
    Level::PrintStrings({"cat", "dog"});
    Level::PrintStrings({});
    // One entry per call: the separator also comes before the first name, and an empty list still
    // logs an empty text.
    EXPECT_EQ(cap.texts(), (std::vector<std::string>{" , cat , dog", ""}));
}

}  // namespace
