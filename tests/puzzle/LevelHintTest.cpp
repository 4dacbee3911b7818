/*
 * Checks the advice Level gives: a pair of cards from getHintPair and a misplaced whole group from
 * misplacedGroup. Scripted cases fix the board, the locks and the random numbers, so one exact
 * answer and one exact number of draws can be expected. A further test deals seeded random boards
 * and checks the rules a hint must keep whatever the deal. Random is shared static state, so a
 * script is cleared after each case.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Random.h"
#include "puzzle/Level.h"
#include "puzzle/LevelBuilder.h"

namespace {

using puzzletest::makeGridLevel;
using puzzletest::makeLevel;
using puzzletest::Names;
using puzzletest::setBoard;

struct HintCase {
    std::string name;
    std::vector<Names> groups;
    std::vector<Names> board;
    // Flat board positions, counted column after column: with two rows, column 2 holds 4 and 5.
    std::vector<int> locks;
    // Values handed to Random in order; with 0 to 3 locked, a first value of 1 picks the second
    // free position, 5.
    std::vector<int> script;
    // nullopt means no hint at all, while a pair with an empty hint2 names a card that has no
    // partner in another column.
    std::optional<HintPair> hint;
    std::uint64_t draws;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Names> kPairs{{"a0", "a1"}, {"b0", "b1"}, {"c0", "c1"}};
const std::vector<Names> kTriples{{"a0", "a1", "a2"}, {"b0", "b1", "b2"}};

class LevelHint : public testing::TestWithParam<HintCase> {
protected:
    void TearDown() override { engine::Random::clearScript(); }
};

TEST_P(LevelHint, NamesAnUnlockedCardAndAPartnerInAnotherColumn) {
    const HintCase& c = GetParam();
    Level level = makeLevel(Difficulty::hard, c.groups);
    setBoard(level, c.board);
    // Set after setBoard, so the hint sees exactly these locks whatever the helpers left behind.
    level.LockedList = c.locks;
    const Level before = level;
    engine::Random::script(c.script);

    EXPECT_EQ(level.getHintPair(), c.hint);
    // Counted to catch a hint that comes out right after one draw too many or too few.
    EXPECT_EQ(engine::Random::draws(), c.draws);
    // Asking for a hint changes nothing.
    EXPECT_EQ(level.CurrentState, before.CurrentState);
    EXPECT_EQ(level.LockedList, before.LockedList);
    EXPECT_EQ(level.headers, before.headers);
}

// In triesTheNextCandidate the draws pick a0, then a1, which shares column 0, then a2 in column 1:
// three draws. In partnerInTheSameColumn a0 has a single partner, so the search ends after two
// draws and hint2 stays empty.
INSTANTIATE_TEST_SUITE_P(
    , LevelHint,
    testing::Values(
        HintCase{"everythingLocked", kPairs, {{"a0", "a1"}, {"b0", "b1"}, {"c0", "c1"}}, {0, 1, 2, 3, 4, 5}, {}, {}, 0},
        // Only column 2 is free; the partners lie, locked, in column 0.
        HintCase{"lockedPartner",
                 kPairs,
                 {{"a0", "c0"}, {"b0", "b1"}, {"a1", "c1"}},
                 {0, 1, 2, 3},
                 {0, 0},
                 HintPair{"a1", "a0"},
                 2},
        HintCase{"lockedPartnerOfTheOtherFreeCard",
                 kPairs,
                 {{"a0", "c0"}, {"b0", "b1"}, {"a1", "c1"}},
                 {0, 1, 2, 3},
                 {1, 0},
                 HintPair{"c1", "c0"},
                 2},
        HintCase{"partnerInTheSameColumn",
                 kPairs,
                 {{"a0", "a1"}, {"b0", "c0"}, {"b1", "c1"}},
                 {},
                 {0, 0},
                 HintPair{"a0", ""},
                 2},
        // The first candidate shares hint1's column; the next one does not.
        HintCase{"triesTheNextCandidate",
                 kTriples,
                 {{"a0", "a1", "b0"}, {"a2", "b1", "b2"}},
                 {},
                 {0, 0, 0},
                 HintPair{"a0", "a2"},
                 3},
        HintCase{"cardOfNoGroup", kPairs, {{"zz", "a1"}, {"b0", "b1"}, {"c0", "c1"}}, {}, {0}, {}, 1}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

TEST(LevelHintOnDealtBoards, PartnerBelongsToTheSameGroupInAnotherColumn) {
    for (Difficulty difficulty : {Difficulty::easy, Difficulty::hard}) {
        Level level = makeGridLevel(difficulty, 4, 4);
        for (int seed = 1; seed <= 300; ++seed) {
            engine::Random::seed(static_cast<std::uint64_t>(seed));
            level.randomizeState();
            const std::optional<HintPair> hint = level.getHintPair();
            ASSERT_TRUE(hint.has_value());
            const auto at = [&](const std::string& name) {
                return static_cast<int>(std::find(level.CurrentState.begin(), level.CurrentState.end(), name) -
                                        level.CurrentState.begin());
            };
            const int first = at(hint->hint1);
            // A swap of a position with itself is refused just when the position is locked, which
            // makes it a lock test that moves nothing.
            ASSERT_TRUE(level.CheckSwapPlaces(first, first)) << "hint1 is locked, seed " << seed;
            if (hint->hint2.empty()) continue;
            // Grid levels name cards by group letter and row, such as b3, so equal first letters
            // mean the same group.
            ASSERT_EQ(hint->hint1[0], hint->hint2[0]) << "seed " << seed;
            ASSERT_NE(level.getColumnForIndex(first), level.getColumnForIndex(at(hint->hint2))) << "seed " << seed;
        }
    }
}

}  // namespace

// Two whole groups in each other's columns never lock on easy or medium: the
// hint names the column and where its group belongs.
TEST(LevelMisplacedGroup, AWholeGroupInAnotherGroupsColumnIsNamed) {
    struct Case {
        const char* what;
        Difficulty difficulty;
        std::vector<Names> board;
        std::vector<bool> solved;
        // First the board column, then the index of the group found there. On medium columns 0 and
        // 1 hold each other's group, and the lower one is reported as {0, 1}.
        std::optional<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"swapped groups on medium",
         Difficulty::medium,
         {{"b0", "b1"}, {"a0", "a1"}, {"c0", "c1"}},
         {false, false, true},
         std::pair{0, 1}},
        {"on easy too",
         Difficulty::easy,
         {{"a0", "a1"}, {"c1", "c0"}, {"b0", "b1"}},
         {true, false, false},
         std::pair{1, 2}},
        {"hard takes a group in any free column",
         Difficulty::hard,
         {{"b0", "b1"}, {"a0", "a1"}, {"c0", "c1"}},
         {false, false, true},
         std::nullopt},
        {"a mixed column is no whole group",
         Difficulty::medium,
         {{"b0", "a1"}, {"a0", "b1"}, {"c0", "c1"}},
         {false, false, true},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level = makeLevel(c.difficulty, kPairs);
        setBoard(level, c.board);
        // The flags are given by hand because no swap is played here that would set them.
        level.CurrentSolved = c.solved;
        EXPECT_EQ(level.misplacedGroup(), c.expected);
    }
}
