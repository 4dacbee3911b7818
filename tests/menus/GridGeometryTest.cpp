// Scrolling the level grid to a button, and the grid following its rows' height.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MenuScene.h"

namespace {

using engine::Vec2;

// Whatever the sizes and the target, both coordinates must stay between 0 and 1, including inputs
// that tempt the function to divide by zero or to work with infinity.
TEST(CenteredScrollPositionTest, StaysWithinZeroToOneForAnyGeometry) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec2 maskHalf, content, target;
    };
    // The first pair is half the mask's size and the second the full content size, so {450, 700}
    // stands for a 900 × 1400 window. Target y runs downwards as negative numbers.
    const Case cases[] = {
        {"ordinary grid, first row", {450, 700}, {900, 4360}, {135, -45}},
        {"ordinary grid, last row", {450, 700}, {900, 4360}, {765, -4315}},
        {"target far beyond the content", {450, 700}, {900, 4360}, {1e9f, -1e9f}},
        {"target above and left of the content", {450, 700}, {900, 4360}, {-500, 800}},
        {"content half the mask", {450, 700}, {450, 700}, {10, -10}},
        {"content half the mask, target at its origin", {450, 700}, {450, 700}, {0, 0}},
        {"empty content", {450, 700}, {0, 0}, {0, 0}},
        {"empty content, target off it", {450, 700}, {0, 0}, {30, -30}},
        {"empty mask", {0, 0}, {900, 4360}, {135, -45}},
        {"everything empty", {0, 0}, {0, 0}, {0, 0}},
        {"negative sizes", {-450, -700}, {-900, -4360}, {135, -45}},
        {"infinite target", {450, 700}, {900, 4360}, {inf, -inf}},
    };
    for (const Case& c : cases) {
        Vec2 n = CenteredScrollPosition(c.maskHalf, c.content, c.target);
        // Written as a condition that must hold, so NaN fails as well: every comparison with NaN
        // is false.
        EXPECT_TRUE(n.x >= 0 && n.x <= 1) << c.what << ": x = " << n.x;
        EXPECT_TRUE(n.y >= 0 && n.y <= 1) << c.what << ": y = " << n.y;
    }
}

TEST(CenteredScrollPositionTest, WorksOutThePositionFromTheMaskAndTheContent) {
    // n = (clamp(100 / 400), 1 - clamp(-1000 / -2400)) = (0.25, 0.58333); r = (0.5, 0.2);
    // then (0.25 - 0.75 * 0.5, 0.58333 * 1.2) = (-0.125, 0.7), clamped to (0, 0.7).
    Vec2 n = CenteredScrollPosition({400, 600}, {800, 3000}, {100, -1000});
    EXPECT_FLOAT_EQ(n.x, 0);
    EXPECT_NEAR(n.y, 0.7f, 1e-5f);
    // A wide content: (clamp(1500 / 1600) = 0.9375) - 0.0625 * 0.2 = 0.925.
    n = CenteredScrollPosition({400, 600}, {2000, 3000}, {1500, -1000});
    EXPECT_NEAR(n.x, 0.925f, 1e-5f);
}

TEST(CenterToItemTest, MapsZeroToOneOntoMinusOneToOne) {
    EXPECT_FLOAT_EQ(UICenterToItem::Transtale01RangeToMinus11Range(0), -1);
    EXPECT_FLOAT_EQ(UICenterToItem::Transtale01RangeToMinus11Range(0.5f), 0);
    EXPECT_FLOAT_EQ(UICenterToItem::Transtale01RangeToMinus11Range(1), 1);
}

class CenterToItemLogTest : public MenuScene {};

TEST_F(CenterToItemLogTest, WritesTwoLinesOnlyWhenAsked) {
    build();
    setPacks({MakePack("Classic", Difficulty::easy, 8, 8)});
    showLevels(0, 1);
    // Two rows of 180 with 40 between them, in a 900 × 1400 window.
    engine::GameObject& target = levels->levelButtons[1]->gameObject();
    {
        // Starts after showLevels, so only the lines written by the CenterOnItem call below are
        // counted.
        engine::LogCapture log;
        center->CenterOnItem(target);
        // ASSERT, because the next checks index into the two lines.
        ASSERT_EQ(log.texts().size(), 2u);
        EXPECT_EQ(log.texts()[0], "Updating scrollrect for item: 'LevelButton 2'");
        // The second button's centre is at (310, -90), plus a quarter of its size; x:
        // 355 / 450 = 0.789, less 0.211 × 450 / 900 = 0.683.
        EXPECT_EQ(log.texts()[1],
                  "Target normalized position [(0.68, 1.00)]\n\t\t\t\t\tMask half size [(450.00, 700.00)]"
                  "\n\t\t\t\t\tContent size: [(900.00, 400.00)]"
                  "\n\t\t\t\t\tTarget relative position [(355.00, -45.00, 0.00)]");
    }
    center->Log = false;
    engine::LogCapture quiet;
    center->CenterOnItem(target);
    showLevels(0, 5);
    EXPECT_TRUE(quiet.texts().empty());
}

class GridHeightTest : public MenuScene {};

// Two values are followed: the grid's real height, and prevHeight, which holds the last preferred
// height even when that was not applied. The last step shows them apart, at 400 and 0.
TEST_F(GridHeightTest, FollowsThePreferredHeightOnlyWhenItChangesAndIsPositive) {
    build();
    screens[2]->setActive(true);
    tick();
    auto addCells = [&](int n) {
        for (int i = 0; i < n; ++i) engine::GameObject::create("Cell", grid);
    };
    addCells(1);
    tick();
    EXPECT_FLOAT_EQ(grid->rectSize().y, 180);
    EXPECT_FLOAT_EQ(grid->rect().pivot.y, 1);

    // The same preferred height leaves a height set from outside alone.
    grid->setSize({grid->rectSize().x, 999});
    tick();
    EXPECT_FLOAT_EQ(grid->rectSize().y, 999);

    // Five cells in all now make two rows, and 180 + 40 + 180 gives the preferred height of 400.
    // This change also ends the 999 set from outside.
    addCells(4);  // a second row
    tick();
    EXPECT_FLOAT_EQ(grid->rectSize().y, 400);
    EXPECT_FLOAT_EQ(gridHeight->prevHeight, 400);

    // No rows: a preferred height of 0 is not taken, but remembered.
    for (engine::GameObject* cell : grid->children()) cell->destroy();
    tick();
    EXPECT_FLOAT_EQ(grid->rectSize().y, 400);
    EXPECT_FLOAT_EQ(gridHeight->prevHeight, 0);
}

}  // namespace
