// Grid layout: where children go, the height the rows need, and when the
// layout runs.
#include "UIFixture.h"
#include "platform/ui/GridLayoutGroup.h"

using namespace uitest;

namespace {

struct HeightCase {
    const char* what;
    int children, inactive, columns;
    Vec2 cell, spacing;
    Padding padding;
    float expected;
};

// The name ctest shows for a case.
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.what; }

const HeightCase kHeights[] = {
    {"no child: the padding alone", 0, 0, 3, {100, 100}, {10, 10}, {5, 5, 20, 30}, 50},
    {"one partial row", 2, 0, 3, {100, 80}, {10, 10}, {}, 80},
    {"exactly full rows", 6, 0, 3, {100, 80}, {10, 15}, {}, 175},
    {"a started row counts", 7, 0, 3, {100, 80}, {10, 15}, {0, 0, 20, 30}, 320},
    {"inactive children take no cell", 7, 3, 3, {100, 80}, {10, 15}, {}, 80 + 15 + 80},
    {"one column", 4, 0, 1, {100, 50}, {0, 5}, {}, 215},
    {"100 level buttons in 5 columns", 100, 0, 5, {180, 180}, {20, 20}, {40, 40, 40, 40}, 20 * 180 + 19 * 20 + 80},
};

class GridHeightTest : public UIFixture, public ::testing::WithParamInterface<HeightCase> {};

}  // namespace

TEST_P(GridHeightTest, PreferredHeightIsWhatTheRowsNeed) {
    const HeightCase& c = GetParam();
    GameObject& root = canvas();
    GameObject& g = box(root, "Grid", {0, 0, 1000, 500});
    GridLayoutGroup& grid = g.addComponent<GridLayoutGroup>();
    grid.constraintCount = c.columns;
    grid.cellSize = c.cell;
    grid.spacing = c.spacing;
    grid.padding = c.padding;
    for (int i = 0; i < c.children; ++i) GameObject::create("c" + std::to_string(i), &g).setActive(i >= c.inactive);
    EXPECT_FLOAT_EQ(grid.preferredHeight(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridHeightTest, ::testing::ValuesIn(kHeights));

using GridLayoutTest = UIFixture;

TEST_F(GridLayoutTest, PlacesActiveChildrenInSiblingOrderFromTheTopLeft) {
    GameObject& root = canvas();
    GameObject& g = box(root, "Grid", {100, 100, 700, 1000});
    GridLayoutGroup& grid = g.addComponent<GridLayoutGroup>();
    grid.constraintCount = 3;
    grid.cellSize = {200, 100};
    grid.spacing = {10, 20};
    grid.padding = {30, 0, 40, 0};
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(&GameObject::create("c" + std::to_string(i), &g));
    kids[1]->setActive(false);
    kids[4]->rect().pivot = {1, 0};  // a child's own pivot does not move its cell
    frame();
    // Grid top edge at 1100, left edge at 100; cells 200 × 100 with gaps.
    EXPECT_EQ(kids[0]->worldRect(), (Rect{130, 960, 200, 100}));
    EXPECT_EQ(kids[2]->worldRect(), (Rect{340, 960, 200, 100}));
    EXPECT_EQ(kids[3]->worldRect(), (Rect{550, 960, 200, 100}));
    EXPECT_EQ(kids[4]->worldRect(), (Rect{130, 840, 200, 100}));

    // Activating a child re-places the rest in the next frame's layout.
    kids[1]->setActive(true);
    frame();
    EXPECT_EQ(kids[1]->worldRect(), (Rect{340, 960, 200, 100}));
    EXPECT_EQ(kids[4]->worldRect(), (Rect{340, 840, 200, 100}));

    // Nothing changed: a child moved by hand stays where it was put...
    kids[0]->rect().anchoredPosition = {0, 0};
    frame();
    EXPECT_NE(kids[0]->worldRect().x, 130);
    // ...until the layout is marked dirty.
    grid.setDirty();
    frame();
    EXPECT_EQ(kids[0]->worldRect(), (Rect{130, 960, 200, 100}));

    // Re-ordering siblings is a change too.
    kids[4]->setSiblingIndex(0);
    frame();
    EXPECT_EQ(kids[4]->worldRect(), (Rect{130, 960, 200, 100}));
}

TEST_F(GridLayoutTest, CentredBlockAndFlexibleColumns) {
    GameObject& root = canvas();
    GameObject& g = box(root, "Grid", {0, 0, 1000, 400});
    GridLayoutGroup& grid = g.addComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::Flexible;
    grid.cellSize = {300, 100};
    grid.spacing = {50, 0};
    grid.childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < 4; ++i) GameObject::create("c", &g);
    EXPECT_EQ(grid.columnCount(), 3);  // 3 × 300 + 2 × 50 = 1000 fits exactly
    frame();
    EXPECT_EQ(g.child(3).worldRect(), (Rect{0, 200, 300, 100}));
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    frame();
    // 650 units of cells in 1000: 175 on each side.
    EXPECT_EQ(g.child(0).worldRect(), (Rect{175, 300, 300, 100}));
}
