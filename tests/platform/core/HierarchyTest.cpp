// Hierarchy, rect geometry and duplication with remapped references.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

using namespace engine;

namespace {

// Holds one reference of each kind that duplication has to treat differently. awoken and clicks
// are left out of fields(), so the duplication test can read them as signs of what ran on the copy
// itself.
struct Card : ComponentOf<Card> {
    Ref<GameObject> picture;  // inside the card's own subtree
    Ref<Card> self;           // the component itself
    Ref<GameObject> outside;  // elsewhere in the scene
    int value = 0;
    bool awoken = false;
    Event<> clicked;
    int clicks = 0;
    void awake() override { awoken = true; }
    void onClick() { ++clicks; }
    void fields(FieldVisitor& v) override {
        v("picture", picture)("self", self)("outside", outside)("value", value)("clicked", clicked);
    }
};

}  // namespace

TEST(HierarchyTest, SiblingOrderAndReparenting) {
    Engine engine;
    GameObject& grid = GameObject::create("grid");
    GameObject& a = GameObject::create("a", &grid);
    GameObject& b = GameObject::create("b", &grid);
    GameObject& c = GameObject::create("c", &grid);
    EXPECT_EQ(c.siblingIndex(), 2);
    // The others move up to make room: the order becomes c, a, b.
    c.setSiblingIndex(0);
    EXPECT_EQ(grid.child(0).name(), "c");
    EXPECT_EQ(a.siblingIndex(), 1);
    GameObject& other = GameObject::create("other");
    // Leaving the grid closes the gap there, so two children remain.
    b.setParent(&other, false);
    EXPECT_EQ(grid.childCount(), 2);
    EXPECT_EQ(b.parent(), &other);
    b.setParent(&b, false);  // refused: an object is not its own parent
    EXPECT_EQ(b.parent(), &other);
    // b already sits under other, so accepting this would leave both without a way up to a root.
    // other stays a root.
    other.setParent(&b);  // refused: that would make a cycle
    EXPECT_EQ(other.parent(), nullptr);
}

TEST(HierarchyTest, ReparentingIntoAnInactiveParentDisablesComponents) {
    Engine engine;
    struct Count : ComponentOf<Count> {
        int enables = 0, disables = 0;
        void onEnable() override { ++enables; }
        void onDisable() override { ++disables; }
    };
    GameObject& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    GameObject& o = GameObject::create("o");
    Count& c = o.addComponent<Count>();
    // Adding the component to an active object enabled it at once. Moving under the hidden parent
    // disables it, although o's own active flag never changed.
    o.setParent(&hidden);
    EXPECT_EQ(c.disables, 1);
    o.setParent(nullptr);
    // One enable from adding the component and one from coming back out to the top level.
    EXPECT_EQ(c.enables, 2);
}

// One placement with its expected result. The size is the distance between the anchors in the
// parent plus sizeDelta; the pivot lands at its share of the way between the anchors plus the
// anchored offset.
struct GeometryCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 expectSize;
    Vec2 expectWorld;  // pivot position in world units
};

// The name ctest shows for a case.
void PrintTo(const GeometryCase& g, std::ostream* os) { *os << g.name; }

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, AnchorsAndPivotPlaceTheRect) {
    const GeometryCase& g = GetParam();
    Engine engine;
    // A 1000 x 2000 parent whose lower-left corner is at world (0, 0).
    GameObject& parent = GameObject::create("parent");
    // With the pivot in its lower-left corner and no offset, the parent's corner is the world
    // origin, so the expected positions can be read as parent coordinates.
    parent.rect().pivot = {0, 0};
    parent.rect().sizeDelta = {1000, 2000};
    GameObject& child = GameObject::create("child", &parent);
    child.rect().anchorMin = g.anchorMin;
    child.rect().anchorMax = g.anchorMax;
    child.rect().pivot = g.pivot;
    child.rect().anchoredPosition = g.anchored;
    child.rect().sizeDelta = g.sizeDelta;
    EXPECT_EQ(child.rectSize(), g.expectSize);
    EXPECT_EQ(child.worldPosition().xy(), g.expectWorld);
}

// Take horizontalBand. Its anchors span the full width and no height, so the size is 1000 + 0 by 0
// + 80. Its pivot is at the right end, so x = 1000 - 10 = 990 and y = 0.5 * 2000 + 30 = 1030. The
// case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    ::testing::Values(
        GeometryCase{"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {100, 50}, {500, 1000}},
        GeometryCase{"topLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {100, 50}, {10, 1980}},
        GeometryCase{"stretchWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -60}, {960, 1940}, {500, 1000}},
        GeometryCase{"stretchPivotCorner", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {1000, 2000}, {5, 5}},
        GeometryCase{"horizontalBand", {0, .5f}, {1, .5f}, {1, .5f}, {-10, 30}, {0, 80}, {1000, 80}, {990, 1030}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stretched child covers its parent less the insets, and follows the parent when it is resized.
TEST(HierarchyTest, AStretchedChildCoversItsParentLessTheInsets) {
    Engine engine;
    GameObject& parent = GameObject::create("parent");
    parent.rect().pivot = {0, 0};
    parent.rect().sizeDelta = {1000, 2000};
    // A single number insets all four sides: 1000 - 2 * 10 = 980 wide and 1980 high.
    GameObject& even = GameObject::createStretched("even", parent, 10);
    // A Vec2 gives the inset per axis, so this one loses 2 * 16 = 32 in width and nothing in
    // height.
    GameObject& sides = GameObject::createStretched("sides", parent, Vec2{16, 0});
    EXPECT_EQ(even.worldRect(), (Rect{10, 10, 980, 1980}));
    EXPECT_EQ(sides.worldRect(), (Rect{16, 0, 968, 2000}));
    // No call is made on the children after this, yet their rects must follow: 500 - 20 = 480 and
    // 500 - 32 = 468.
    parent.rect().sizeDelta = {500, 400};
    EXPECT_EQ(even.worldRect(), (Rect{10, 10, 480, 380}));
    EXPECT_EQ(sides.worldRect(), (Rect{16, 0, 468, 400}));
}

TEST(HierarchyTest, WorldPositionAndScaleFollowParents) {
    Engine engine;
    GameObject& root = GameObject::create("root");
    root.rect().anchoredPosition = {100, 200};
    root.rect().localScale = {2, 2, 1};
    GameObject& kid = GameObject::create("kid", &root);
    kid.rect().anchoredPosition = {10, 10};
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120 and 200 + 2 * 10 = 220.
    EXPECT_EQ(kid.worldPosition(), (Vec3{120, 220, 0}));
    kid.setWorldPosition({0, 0, 0});
    // The way back divides by the scale: (0 - 100) / 2 = -50 and (0 - 200) / 2 = -100.
    EXPECT_EQ(kid.rect().anchoredPosition, (Vec2{-50, -100}));
    Rect r = kid.worldRect();
    // Nothing set a size, so this shows the defaults: 100 x 100 around a centred pivot, doubled by
    // the parent's scale.
    EXPECT_EQ(r, (Rect{-100, -100, 200, 200}));
}

TEST(HierarchyTest, ReparentKeepingWorldPlacementOrLocalValues) {
    Engine engine;
    GameObject& a = GameObject::create("a");
    a.rect().anchoredPosition = {100, 0};
    GameObject& b = GameObject::create("b");
    b.rect().anchoredPosition = {0, 300};
    b.rect().localScale = {0.5f, 0.5f, 1};
    GameObject& o = GameObject::create("o", &a);
    o.rect().anchoredPosition = {10, 10};
    Vec3 before = o.worldPosition();
    // The world position is (110, 10). Under b, which is at (0, 300) with scale 0.5, that takes a
    // local offset of (220, -580) and a local scale of 2, which keeps the overall scale at 1.
    o.setParent(&b, true);
    EXPECT_EQ(o.worldPosition(), before);
    EXPECT_EQ(o.lossyScale(), (Vec3{1, 1, 1}));
    Vec2 local = o.rect().anchoredPosition;
    // Now the numbers stay and the place on screen changes, the opposite of the call above.
    o.setParent(&a, false);
    EXPECT_EQ(o.rect().anchoredPosition, local) << "without keeping the world placement the local values stay";
}

TEST(HierarchyTest, DuplicationCopiesFieldsAndRemapsInternalReferences) {
    Engine engine;
    GameObject& outside = GameObject::create("elsewhere");
    GameObject& card = GameObject::create("card 7");
    card.rect().anchoredPosition = {3, 4};
    GameObject& pic = GameObject::create("picture", &card);
    GameObject& hidden = GameObject::create("hidden", &card);
    // Only the object's own flag is set here; the copy has to take it over although its parent is
    // active.
    hidden.setActive(false);
    Card& c = card.addComponent<Card>();
    c.picture = &pic;
    c.self = &c;
    c.outside = &outside;
    c.value = 42;
    // The listener is bound to c itself, so copying it unchanged would make a click on the copy
    // reach the original.
    c.clicked.addListener(c, &Card::onClick);

    GameObject& copy = GameObject::instantiate(card);
    Card* cc = copy.getComponent<Card>();
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, &c);
    EXPECT_EQ(copy.name(), "card 7");
    EXPECT_EQ(copy.rect().anchoredPosition, (Vec2{3, 4}));
    EXPECT_EQ(cc->value, 42);
    EXPECT_TRUE(cc->awoken) << "the copy is a live component";
    ASSERT_TRUE(cc->picture);
    // Must be the copy's own child. Pointing at pic would tie the copy to the original's subtree.
    EXPECT_EQ(cc->picture.get(), copy.findChild("picture"));
    EXPECT_EQ(cc->self.get(), cc);
    EXPECT_EQ(cc->outside.get(), &outside) << "references outside the subtree stay";
    EXPECT_FALSE(copy.findChild("hidden")->activeSelf());
    cc->clicked.invoke();
    // Exactly one call: the copied event has one listener, and it was moved over to the copy.
    EXPECT_EQ(cc->clicks, 1);
    EXPECT_EQ(c.clicks, 0) << "the copy's listener calls the copy";
}

TEST(HierarchyTest, EventListenersAreIsolatedFromEachOther) {
    Engine engine;
    GameObject& o = GameObject::create("o");
    Card& c = o.addComponent<Card>();
    Event<int> e;
    int seen = 0;
    // Added first on purpose: if its exception got out of invoke, neither of the other two would
    // run.
    e.addListener([](int) { throw std::runtime_error("boom"); });
    e.addListener([&](int v) { seen = v; });
    e.addListener(c, std::function<void(Card&, int)>([](Card& card, int v) { card.value = v; }));
    e.invoke(5);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(c.value, 5);
    // The third listener is tied to c, which goes away with o. The second has no target and goes
    // on working. c must not be read from here on, so only seen is checked.
    o.destroy();
    e.invoke(6);  // the destroyed target's listener is skipped
    EXPECT_EQ(seen, 6);
}
