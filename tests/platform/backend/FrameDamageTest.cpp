/*
 * Checks frameDamage, which compares the draw lists of two frames and answers the rectangles whose
 * pixels differ between them. Each test builds an old and a new list, passes them in that order
 * and looks at the rectangles through covers. The cases go from no change, through moved, added
 * and removed calls, to clips, a limit on the number of rectangles, and commands that have to be
 * drawn whole.
 */
#include "platform/backend/sdl/FrameDamage.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::sdl::frameDamage;

namespace {

// One rectangle has to hold all of r: two that cover it only together count as a miss. A false
// answer therefore means that no single rectangle contains r, not that r is untouched.
bool covers(const sdl::FrameDamage& d, const Rect& r) {
    for (const Rect& a : d.rects)
        if (a.x <= r.x && a.y <= r.y && a.x + a.w >= r.x + r.w && a.y + a.h >= r.y + r.h) return true;
    return false;
}

// The moving fill comes last, after the two fixed ones, so lists built with different positions
// differ in that call alone. The clip argument counts only when withClip is set.
DrawList board(Rect moving, bool withClip = false, Rect clip = {0, 0, 100, 100}) {
    DrawList l;
    l.fill({0, 0, 1000, 1000}, Color{0, 0, 0, 1}, 0);
    l.fill({10, 10, 50, 50}, Color{1, 1, 1, 1}, 4);
    if (withClip) {
        l.pushClip(clip);
        l.fill({0, 0, 300, 300}, Color{1, 0, 0, 1}, 0);
        l.popClip();
    }
    l.fill(moving, Color{1, 1, 1, 1}, 4);
    return l;
}

}  // namespace

TEST(FrameDamage, NothingChangedNothingToDraw) {
    EXPECT_TRUE(frameDamage(board({500, 500, 40, 40}), board({500, 500, 40, 40})).empty());
    EXPECT_TRUE(frameDamage(DrawList{}, DrawList{}).empty());
}

TEST(FrameDamage, AMovedCallDamagesWhereItWasAndWhereItIs) {
    auto d = frameDamage(board({500, 500, 40, 40}), board({600, 700, 40, 40}));
    // Two boxes of 40 by 40 make 3200 square units; the bound of 5000 below leaves room for a
    // small margin around each.
    ASSERT_EQ(d.rects.size(), 2u);
    EXPECT_TRUE(covers(d, {500, 500, 40, 40}));
    EXPECT_TRUE(covers(d, {600, 700, 40, 40}));
    // Small and apart: nowhere near the whole window.
    EXPECT_LT(d.area(), 50.f * 50.f * 2);

    // Overlapping old and new places merge into one.
    auto near = frameDamage(board({500, 500, 40, 40}), board({510.5f, 505.25f, 40, 40}));
    ASSERT_EQ(near.rects.size(), 1u);
    // The union runs from 500 to 510.5 + 40 = 550.5 across and from 500 to 505.25 + 40 = 545.25
    // down.
    EXPECT_TRUE(covers(near, {500, 500, 50.5f, 45.25f}));
}

TEST(FrameDamage, AddedAndRemovedCallsDamageTheirAreas) {
    DrawList before = board({500, 500, 40, 40});
    DrawList after = before;
    after.fill({300, 300, 20, 20}, Color{0, 1, 0, 1}, 0);
    auto added = frameDamage(before, after);
    ASSERT_EQ(added.rects.size(), 1u);
    EXPECT_TRUE(covers(added, {300, 300, 20, 20}));

    // Swapping the arguments turns the added call into a removed one.
    auto removed = frameDamage(after, before);
    EXPECT_TRUE(covers(removed, {300, 300, 20, 20}));

    // Inserted in the middle: what follows is unchanged and not drawn again.
    DrawList middle;
    for (std::size_t i = 0; i < before.commands().size(); ++i) {
        middle.commands().push_back(before.commands()[i]);
        // The new fill goes in after the second command, which shifts the box at 500, 500 one
        // place down the list. Comparing the lists index by index would report that box as
        // changed.
        if (i == 1) middle.fill({700, 100, 10, 10}, Color{0, 0, 1, 1}, 0);
    }
    auto inserted = frameDamage(before, middle);
    ASSERT_EQ(inserted.rects.size(), 1u);
    EXPECT_TRUE(covers(inserted, {700, 100, 10, 10}));
    EXPECT_FALSE(covers(inserted, {500, 500, 40, 40}));
}

TEST(FrameDamage, ClipsLimitAndExtendTheDamage) {
    // A change under a clip only damages what the clip lets through.
    DrawList a, b;
    a.pushClip({0, 0, 100, 100});
    a.fill({50, 50, 500, 500}, Color{1, 0, 0, 1}, 0);
    a.popClip();
    b.pushClip({0, 0, 100, 100});
    b.fill({50, 50, 500, 500}, Color{0, 1, 0, 1}, 0);
    b.popClip();
    auto d = frameDamage(a, b);
    ASSERT_EQ(d.rects.size(), 1u);
    // The fill starts at 50 and the clip ends at 100, so only 50 by 50 of the 500 by 500 change
    // can be seen.
    EXPECT_TRUE(covers(d, {50, 50, 50, 50}));
    // The right edge may pass the clip's edge at 100 by two units at most.
    EXPECT_LE(d.rects[0].x + d.rects[0].w, 102);

    // A clip that moves changes what an unchanged call under it shows.
    auto moved = frameDamage(board({500, 500, 40, 40}, true, {0, 0, 100, 100}),
                             board({500, 500, 40, 40}, true, {200, 0, 100, 100}));
    // The red fill is the same in both lists, yet its left part disappears and the part from 200
    // to 300 appears, so both places need drawing.
    EXPECT_TRUE(covers(moved, {0, 0, 100, 100}));
    EXPECT_TRUE(covers(moved, {200, 0, 100, 100}));

    // A clip taken away uncovers everything the call draws.
    DrawList clipped, open;
    clipped.pushClip({0, 0, 10, 10});
    clipped.fill({0, 0, 300, 300}, Color{1, 0, 0, 1}, 0);
    clipped.popClip();
    open.popClip();
    open.fill({0, 0, 300, 300}, Color{1, 0, 0, 1}, 0);
    open.popClip();
    EXPECT_TRUE(covers(frameDamage(clipped, open), {0, 0, 300, 300}));
}

TEST(FrameDamage, ManyScatteredChangesBecomeOneBox) {
    DrawList a, b;
    for (int i = 0; i < 8; ++i) {
        a.fill({i * 100.f, 0, 10, 10}, Color{1, 1, 1, 1}, 0);
        b.fill({i * 100.f, 0, 10, 10}, Color{1, 0, 1, 1}, 0);
    }
    // Eight separate changes exceed the limit of 4, so they collapse into one box from 0 to 700 +
    // 10 = 710.
    auto d = frameDamage(a, b, 4);
    ASSERT_EQ(d.rects.size(), 1u);
    EXPECT_TRUE(covers(d, {0, 0, 710, 10}));
}

TEST(FrameDamage, PicturesThatMustBeDrawnWholeWidenTheDamage) {
    // The first picture spans 100 to 300 across and the second starts at 290, so they share a
    // strip 10 wide; the third stands clear of both.
    auto make = [](Rect moving) {
        DrawList l;
        l.fill({0, 0, 1000, 1000}, Color{0, 0, 0, 1}, 0);
        l.emoji("x", {100, 100, 200, 200}, Color::white());
        l.emoji("y", {290, 100, 100, 100}, Color::white());
        l.emoji("z", {600, 600, 50, 50}, Color::white());
        l.fill(moving, Color{1, 1, 1, 1}, 0);
        return l;
    };
    auto emoji = [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Emoji; };
    // The moving box touches the first picture, which reaches into the second.
    auto d = frameDamage(make({50, 50, 60, 60}), make({40, 40, 60, 60}), 4, emoji);
    EXPECT_TRUE(covers(d, {100, 100, 200, 200}));
    EXPECT_TRUE(covers(d, {290, 100, 100, 100}));
    EXPECT_FALSE(covers(d, {600, 600, 50, 50}));
    // Without the predicate the damage stays near the two box positions, 40 to 110, and cuts
    // through the first picture.
    auto cut = frameDamage(make({50, 50, 60, 60}), make({40, 40, 60, 60}));
    EXPECT_FALSE(covers(cut, {100, 100, 200, 200}));
}
