// The exact-cover rule: a level's cards split into its groups in how many ways.
#include <gtest/gtest.h>

#include "puzzle/ExactCover.h"

namespace {

constexpr std::uint32_t A = 1, B = 2, C = 4;

}  // namespace

TEST(ExactCover, CountsTheSplitsOfSmallBoards) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> fits;
        std::vector<int> sizes;
        std::size_t splits;
    };
    const Case cases[] = {
        {"every card fits one group", {A, A, B, B}, {2, 2}, 1},
        // Three cards fit B, but B takes two: the decoy goes to A, where it also fits.
        {"one decoy, forced by the sizes", {A, A | B, B, B}, {2, 2}, 1},
        {"two decoys that can swap", {A, A | B, A | B, B}, {2, 2}, 2},
        {"a decoy in each of two pairs", {A, A | B, B, B, C, C | A, C}, {3, 2, 2}, 1},
        {"a card that fits nothing", {A, 0, B, B}, {2, 2}, 0},
        {"too many cards for a group", {A, A, A, B}, {2, 2}, 0},
        {"sizes that do not add up", {A, A, B, B}, {2, 3}, 0},
        {"a group that is not there", {A, A, B, 8}, {2, 2}, 0},
        {"no cards, no groups", {}, {}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(cardSplits(c.fits, c.sizes).size(), c.splits) << c.what;
}

TEST(ExactCover, GivesEachSplitAndStopsAtTheLimit) {
    const auto one = cardSplits({A, A | B, B, B}, {2, 2});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (CardSplit{0, 0, 1, 1}));

    // Sixteen cards that fit all four groups of four: 63 million splits, the
    // search stops at the first few.
    const std::vector<std::uint32_t> any(16, 0xF);
    EXPECT_EQ(cardSplits(any, {4, 4, 4, 4}, 3).size(), 3u);
    EXPECT_TRUE(cardSplits(any, {4, 4, 4, 4}, 0).empty());
}
