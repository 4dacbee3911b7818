#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "puzzle/Level.h"
#include "puzzle/LevelBuilder.h"

namespace {

using puzzletest::makeGridLevel;
using puzzletest::makeLevel;
using puzzletest::Names;

template <class Param>
std::string caseName(const testing::TestParamInfo<Param>& info) {
    return info.param.name;
}

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

bool keepsPreLocks(Difficulty difficulty) { return difficulty == Difficulty::easy || difficulty == Difficulty::medium; }

// Every test here leaves the shared generator unscripted.
class LevelDealTest : public testing::Test {
protected:
    void TearDown() override { engine::Random::clearScript(); }
};

// Shapes are rows x columns.
struct ShapeCase {
    std::string name;
    Difficulty difficulty;
    int rows;
    int columns;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class LevelDealProperties : public testing::TestWithParam<ShapeCase> {
protected:
    void TearDown() override { engine::Random::clearScript(); }
};

TEST_P(LevelDealProperties, NoColumnStartsSolvedAndPreLockedCardsStayInPlace) {
    const ShapeCase& c = GetParam();
    Level level = makeGridLevel(c.difficulty, c.rows, c.columns);
    const Names solved = level.CurrentState;
    engine::LogCapture cap;
    std::set<Names> boards;
    constexpr int kDeals = 2000;

    for (int seed = 1; seed <= kDeals; ++seed) {
        // A replayed level comes back with whatever the last play left.
        level.CurrentSolved.assign(static_cast<std::size_t>(c.columns), true);
        level.LockedList = {0, 1, 2, 3};
        level.SolvedAll = true;

        engine::Random::seed(static_cast<std::uint64_t>(seed));
        level.randomizeState();

        ASSERT_EQ(sorted(level.CurrentState), sorted(solved)) << "seed " << seed;
        for (int column = 0; column < c.columns; ++column) {
            ASSERT_FALSE(level.checkSolvedColumn(column)) << "seed " << seed << " column " << column;
        }
        if (keepsPreLocks(c.difficulty)) {
            ASSERT_EQ(level.LockedList, Level::simpleLockedList);
            for (int position : Level::simpleLockedList) {
                ASSERT_EQ(level.CurrentState[position], solved[position]) << "seed " << seed;
            }
        } else {
            ASSERT_TRUE(level.LockedList.empty());
        }
        ASSERT_EQ(level.CurrentSolved, std::vector<bool>(static_cast<std::size_t>(c.columns), false));
        ASSERT_FALSE(level.SolvedAll);
        boards.insert(level.CurrentState);
    }
    EXPECT_TRUE(cap.texts().empty()) << cap.texts().front();
    // A deal that ignored its draws would give the same few boards again and
    // again (the smallest shape here has only 44 boards without a solved column).
    EXPECT_GT(boards.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(
    , LevelDealProperties,
    testing::Values(ShapeCase{"easy4x4", Difficulty::easy, 4, 4}, ShapeCase{"medium4x4", Difficulty::medium, 4, 4},
                    ShapeCase{"hard4x4", Difficulty::hard, 4, 4},
                    ShapeCase{"unknown4x4", static_cast<Difficulty>(7), 4, 4},
                    ShapeCase{"medium4x5", Difficulty::medium, 4, 5}, ShapeCase{"hard2x3", Difficulty::hard, 2, 3},
                    ShapeCase{"hard3x2", Difficulty::hard, 3, 2}, ShapeCase{"hard1x5", Difficulty::hard, 1, 5}),
    caseName<ShapeCase>);

TEST_F(LevelDealTest, SameSeedGivesTheSameBoard) {
    for (Difficulty difficulty : {Difficulty::easy, Difficulty::medium, Difficulty::hard}) {
        Level level = makeGridLevel(difficulty, 4, 4);
        engine::Random::seed(42);
        level.randomizeState();
        const Names first = level.CurrentState;
        engine::Random::seed(42);
        level.randomizeState();
        EXPECT_EQ(level.CurrentState, first);
    }
}

TEST_F(LevelDealTest, LockedPositionsStillConsumeTheirDraw) {
    // Draws for positions 0, 1, 2, 4 and 5 (the 5s and 7s) are ignored but taken.
    const std::vector<int> script{5, 5, 5, 1, 7, 7, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    const Names expected{"a0", "a1", "a2", "b2", "b0", "b1", "a3", "b3",
                         "d0", "c0", "c1", "c2", "c3", "d1", "d2", "d3"};
    for (int run = 0; run < 2; ++run) {
        Level level = makeGridLevel(Difficulty::easy, 4, 4);
        engine::Random::script(script);
        level.randomizeState();
        EXPECT_EQ(level.CurrentState, expected);
        EXPECT_EQ(engine::Random::draws(), 16u);
    }
}

struct InsertionCase {
    std::string name;
    int d;
    Names board;
};
void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.name; }

class LevelDealLastCard : public testing::TestWithParam<InsertionCase> {
protected:
    void TearDown() override { engine::Random::clearScript(); }
};

TEST_P(LevelDealLastCard, GoesIntoTheColumnBeforeTheLastWhenItWouldCompleteItsOwnGroup) {
    const InsertionCase& c = GetParam();
    Level level = makeLevel(Difficulty::hard, {{"A", "B"}, {"C", "D"}, {"E", "F"}});
    // Deals A, C, B, D, E; then F would close column 2 as its own group.
    engine::Random::script({0, 1, 0, 0, 0, 0, c.d});
    level.randomizeState();
    EXPECT_EQ(level.CurrentState, c.board);
    EXPECT_EQ(engine::Random::draws(), 7u);
}

INSTANTIATE_TEST_SUITE_P(, LevelDealLastCard,
                         testing::Values(InsertionCase{"lastPlaceOfTheColumn", 0, {"A", "C", "B", "F", "D", "E"}},
                                         InsertionCase{"firstPlaceOfTheColumn", 1, {"A", "C", "F", "B", "D", "E"}}),
                         caseName<InsertionCase>);

struct IncompleteCase {
    std::string name;
    int rows;
    int columns;
    std::vector<int> script;
    Names board;
    std::uint64_t draws;
    int panics;
};
void PrintTo(const IncompleteCase& c, std::ostream* os) { *os << c.name; }

class LevelDealIncomplete : public testing::TestWithParam<IncompleteCase> {
protected:
    // Hundreds of "Panic!" lines are expected here; keep them off the console.
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override {
        engine::Log::setEcho(true);
        engine::Random::clearScript();
    }
};

// A deal that cannot finish still hands the board every card: the cards left
// over go to the free places in order, the pre-locked ones to their own places.
TEST_P(LevelDealIncomplete, FillsTheBoardWithTheCardsLeftOver) {
    const IncompleteCase& c = GetParam();
    Level level = makeGridLevel(Difficulty::easy, c.rows, c.columns);
    const Names solved = level.CurrentState;
    engine::Random::seed(3);
    engine::Random::script(c.script);
    engine::LogCapture cap;

    level.randomizeState();

    EXPECT_EQ(level.CurrentState, c.board);
    EXPECT_EQ(engine::Random::draws(), c.draws);
    EXPECT_EQ(cap.count("Panic!"), c.panics);
    EXPECT_TRUE(cap.contains("the deal stopped with"));
    for (int position : Level::simpleLockedList) EXPECT_EQ(level.CurrentState[position], solved[position]);
}

INSTANTIATE_TEST_SUITE_P(
    , LevelDealIncomplete,
    testing::Values(
        // Drawing the fourth card of group 0 again and again for position 3:
        // the loop gives up after 500 iterations, logging from the 101st on.
        IncompleteCase{"capReached",
                       4,
                       4,
                       std::vector<int>(600, 0),
                       {"a0", "a1", "a2", "a3", "b0", "b1", "b2", "b3", "c0", "c1", "c2", "c3", "d0", "d1", "d2", "d3"},
                       500,
                       400},
        // Pre-locked cards in the column before the last: the only free card
        // always completes column 1.
        IncompleteCase{"onlyCardClosesItsColumn", 2, 3, {}, {"a0", "a1", "b0", "b1", "c0", "c1"}, 500, 400},
        // Pre-locked cards in the last column: the pool runs dry before them.
        IncompleteCase{"poolEmptiesBeforeLockedPlaces", 3, 2, {}, {"a0", "a1", "a2", "b0", "b1", "b2"}, 4, 0}),
    caseName<IncompleteCase>);

TEST_F(LevelDealTest, LevelWithoutCardsDealsNothing) {
    Level level;
    engine::Random::script({});
    level.randomizeState();
    EXPECT_TRUE(level.CurrentState.empty());
    EXPECT_EQ(engine::Random::draws(), 0u);
}

TEST_F(LevelDealTest, CardsWithoutRowsAreALookupThatCannotSucceed) {
    Level level = makeGridLevel(Difficulty::hard, 2, 2);
    level.rows = 0;
    EXPECT_THROW(level.randomizeState(), std::out_of_range);
}

}  // namespace
