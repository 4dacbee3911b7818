// Pointer dragging: which finger owns a card's drag, when the drag ends, the
// self-wiring drag component, and the physical drag threshold.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "widgets/DragUI.h"
#include "widgets/DragUIPassive.h"
#include "widgets/PhysicalDragThreshold.h"

using namespace engine;

namespace {

// Feeds touch and mouse events into an Engine and checks which pointer a drag follows, where the
// object ends up and when the drag stops. Events are queued with push and take effect at the next
// tick, so each step pushes, ticks and then calls the drag method or reads the result. A fingerId
// of -1 means that no finger owns the drag, as with the mouse. The later tests cover the event
// routing that DragUI sets up for itself and the drag threshold worked out from screen density.
struct FingerDown {
    int finger;
    Vec2 pixel;
};

// A window of 540 x 960 pixels over the 1080 x 1920 canvas: one pixel is two
// world units. The dragged object rests at world (200, 200), pixel (100, 100).
class PointerDrag : public ::testing::Test {
protected:
    PointerDrag() {
        engine.screen().width = 540;
        engine.screen().height = 960;
        // The window size must be set before this call, since the canvas scale of two world units
        // a pixel follows from it.
        Canvas::updateScreen(engine.screen());
        object = &GameObject::create("card");
        object->setWorldPosition({200, 200, 0});
        drag = &object->addComponent<DragUIPassive>();
    }
    void touch(PointerEvent::Type type, int finger, Vec2 pixel) {
        engine.input().push(PointerEvent{type, PointerSource::Touch, finger, pixel});
    }
    void mouse(PointerEvent::Type type, Vec2 pixel) {
        engine.input().push(PointerEvent{type, PointerSource::Mouse, 0, pixel});
    }
    void fingersDown(const std::vector<FingerDown>& fingers) {
        // All fingers go down within one tick, so none of them has a head start when an owner is
        // chosen.
        for (const FingerDown& f : fingers) touch(PointerEvent::Type::Down, f.finger, f.pixel);
        engine.tick(0.016f);
    }
    Vec2 worldPosition() const { return object->worldPosition().xy(); }

    Engine engine;
    GameObject* object = nullptr;
    DragUIPassive* drag = nullptr;
};

}  // namespace

TEST_F(PointerDrag, ThePointerOfADragFollowsTheFingerRules) {
    struct Case {
        const char* what;
        std::vector<FingerDown> fingers;
        int ownerBefore;
        Vec2 expectedPosition;
        int expectedOwner;
    };
    // Distances are measured from the object at pixel (100, 100). Finger 5 at (110, 95) is about
    // 11 pixels away, finger 9 about 141 and finger 3 about 283, so 5 wins. In the tie, 4 and 2
    // are both 10 away, and 4 wins by coming first in the touch list, not by its number. A single
    // touch takes over from a missing owner; with several touches the old owner number stays,
    // although the first touch is read.
    const Case cases[] = {
        {"no touch: the mouse", {}, -1, {50, 60}, -1},
        {"one touch becomes the owner", {{7, {10, 10}}}, -1, {10, 10}, 7},
        {"one touch replaces an owner that left", {{7, {10, 10}}}, 3, {10, 10}, 7},
        {"several touches: the nearest to the object",
         {{3, {300, 300}}, {5, {110, 95}}, {9, {0, 0}}},
         -1,
         {110, 95},
         5},
        {"equally near: the lower index", {{4, {90, 100}}, {2, {110, 100}}}, -1, {90, 100}, 4},
        {"an owner keeps its finger", {{3, {300, 300}}, {9, {20, 20}}}, 9, {20, 20}, 9},
        {"an owner that is gone reads the first touch", {{3, {300, 300}}, {8, {20, 20}}}, 9, {300, 300}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fingers left down by one case would count as touches in the next, so each case gets its
        // own engine, here with the fixture's window.
        Engine caseEngine;
        caseEngine.screen() = engine.screen();
        GameObject& o = GameObject::create("card");
        o.setWorldPosition({200, 200, 0});
        DragUIPassive& d = o.addComponent<DragUIPassive>();
        // The mouse sits at (50, 60) in every case, a spot no finger uses, so reading it by
        // mistake would show in the result.
        caseEngine.input().push(PointerEvent{PointerEvent::Type::Move, PointerSource::Mouse, 0, {50, 60}});
        for (const FingerDown& f : c.fingers)
            caseEngine.input().push(PointerEvent{PointerEvent::Type::Down, PointerSource::Touch, f.finger, f.pixel});
        caseEngine.tick(0.016f);
        // Set after the tick and just before the read, so nothing runs in between that could
        // change the owner.
        d.fingerId = c.ownerBefore;
        EXPECT_EQ(d.GetTouchOrMousePosition(), c.expectedPosition);
        EXPECT_EQ(d.fingerId, c.expectedOwner);
    }
}

TEST_F(PointerDrag, ADragEndsOnlyWhenItsOwnFingerHasLeft) {
    struct Case {
        const char* what;
        std::vector<FingerDown> down;
        int owner;
        // Fingers lifted (Up) or cancelled in the frame StopDrag runs in.
        std::vector<int> lifted, cancelled;
        bool ends;
    };
    const Case cases[] = {
        {"mouse: any end ends it", {}, -1, {}, {}, true},
        {"another finger lifted, ours still down", {{5, {100, 100}}, {6, {300, 300}}}, 5, {6}, {}, false},
        {"our finger lifted", {{5, {100, 100}}, {6, {300, 300}}}, 5, {5}, {}, true},
        {"our finger cancelled", {{5, {100, 100}}}, 5, {}, {5}, true},
        {"our finger gone, another still down", {{6, {300, 300}}}, 5, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine caseEngine;
        GameObject& o = GameObject::create("card");
        DragUIPassive& d = o.addComponent<DragUIPassive>();
        for (const FingerDown& f : c.down)
            caseEngine.input().push(PointerEvent{PointerEvent::Type::Down, PointerSource::Touch, f.finger, f.pixel});
        // The fingers get a tick of their own first, so that the lifts and cancels below act on
        // touches already down.
        caseEngine.tick(0.016f);
        for (int f : c.lifted)
            caseEngine.input().push(PointerEvent{PointerEvent::Type::Up, PointerSource::Touch, f, {}});
        for (int f : c.cancelled)
            caseEngine.input().push(PointerEvent{PointerEvent::Type::Cancel, PointerSource::Touch, f, {}});
        caseEngine.tick(0.016f);
        d.bDrag = true;
        d.fingerId = c.owner;
        d.StopDrag();
        EXPECT_EQ(d.bDrag, !c.ends);
        // An ended drag gives up its finger; one that goes on must keep it, or a later StopDrag
        // could not tell whose lift it was.
        EXPECT_EQ(d.fingerId, c.ends ? -1 : c.owner);
    }
}

TEST_F(PointerDrag, TheObjectKeepsItsGrabOffsetAndIgnoresOtherFingers) {
    // Pixel (110, 100) is world (220, 200), so the object is held 20 units to the left of the
    // finger.
    fingersDown({{1, {110, 100}}});
    drag->DragMeBegin();
    ASSERT_TRUE(drag->bDrag);
    EXPECT_EQ(drag->fingerId, 1);
    EXPECT_EQ(worldPosition(), (Vec2{200, 200})) << "no jump to the finger";

    touch(PointerEvent::Type::Move, 1, {160, 150});
    engine.tick(0.016f);
    drag->DragMeContinue();
    // The finger is now at world (320, 300); less the grab offset of 20 in x, that gives (300,
    // 300).
    EXPECT_EQ(worldPosition(), (Vec2{300, 300}));

    // A second finger joins and moves; its drag events neither move nor end ours.
    touch(PointerEvent::Type::Down, 2, {400, 400});
    engine.tick(0.016f);
    touch(PointerEvent::Type::Move, 2, {450, 450});
    engine.tick(0.016f);
    drag->DragMeContinue();
    EXPECT_EQ(worldPosition(), (Vec2{300, 300}));
    touch(PointerEvent::Type::Up, 2, {450, 450});
    engine.tick(0.016f);
    // Only finger 2 has been lifted, so this call must leave the drag running for finger 1.
    drag->StopDrag();
    EXPECT_TRUE(drag->bDrag);

    touch(PointerEvent::Type::Move, 1, {60, 50});
    engine.tick(0.016f);
    drag->DragMeContinue();
    // Finger 1 at pixel (60, 50) is world (120, 100), and the same offset still applies after the
    // second finger came and went.
    EXPECT_EQ(worldPosition(), (Vec2{100, 100}));
    touch(PointerEvent::Type::Up, 1, {60, 50});
    engine.tick(0.016f);
    drag->StopDrag();
    EXPECT_FALSE(drag->bDrag);
}

TEST_F(PointerDrag, WithTheMouseEveryMoveIsOurs) {
    mouse(PointerEvent::Type::Down, {100, 100});
    engine.tick(0.016f);
    drag->DragMeBegin();
    EXPECT_TRUE(drag->isOurFinger());
    mouse(PointerEvent::Type::Move, {130, 90});
    engine.tick(0.016f);
    drag->DragMeContinue();
    // The press was exactly on the object, so there is no offset: pixel (130, 90) doubles to (260,
    // 180).
    EXPECT_EQ(worldPosition(), (Vec2{260, 180}));
    EXPECT_EQ(drag->fingerId, -1);
}

TEST_F(PointerDrag, DragUIWiresItsOwnRouterUnlessOneIsThere) {
    GameObject& canvas = GameObject::create("Canvas");
    canvas.addComponent<Canvas>();
    GameObject::create("EventSystem").addComponent<EventSystem>();
    GameObject& free = GameObject::create("free", &canvas);
    free.rect().sizeDelta = {200, 200};
    // World (540, 960) is pixel (270, 480), where the mouse press below lands.
    free.setWorldPosition({540, 960, 0});
    free.addComponent<Image>();
    DragUI& dragUI = free.addComponent<DragUI>();

    GameObject& wired = GameObject::create("wired", &canvas);
    EventTrigger& own = wired.addComponent<EventTrigger>();
    // One entry of another kind makes the router recognisable: if DragUI added to it or replaced
    // it, the counts below would change.
    own.addEntry(PointerEventKind::Click, [](const PointerEventData&) {});
    wired.addComponent<DragUI>();
    engine.tick(0.016f);

    EventTrigger* added = free.getComponent<EventTrigger>();
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->triggers.size(), 3u);
    EXPECT_EQ(added->triggers[0].eventID, PointerEventKind::EndDrag);
    EXPECT_EQ(added->triggers[1].eventID, PointerEventKind::BeginDrag);
    EXPECT_EQ(added->triggers[2].eventID, PointerEventKind::Drag);
    EXPECT_EQ(wired.getComponents<EventTrigger>().size(), 1u);
    EXPECT_EQ(own.triggers.size(), 1u);

    // A real mouse drag: press, move past the threshold, move on, release.
    for (PointerEvent e : {PointerEvent{PointerEvent::Type::Down, PointerSource::Mouse, 0, {270, 480}},
                           PointerEvent{PointerEvent::Type::Move, PointerSource::Mouse, 0, {290, 480}},
                           PointerEvent{PointerEvent::Type::Move, PointerSource::Mouse, 0, {320, 500}}}) {
        engine.input().push(e);
        // A tick after each event keeps press, threshold move and drag in separate frames.
        engine.tick(0.016f);
    }
    EXPECT_TRUE(dragUI.bDrag);
    // The grab point is where the drag began, at pixel (290, 480), not where the button went down.
    // The last move adds 30 by 20 pixels, or 60 by 40 units; the first 20 pixels only served to
    // pass the threshold.
    EXPECT_EQ(free.worldPosition().xy(), (Vec2{540 + 60, 960 + 40}));
    engine.input().push(PointerEvent{PointerEvent::Type::Up, PointerSource::Mouse, 0, {320, 500}});
    engine.tick(0.016f);
    EXPECT_FALSE(dragUI.bDrag);
}

TEST_F(PointerDrag, TheDragThresholdIsHalfACentimetreAtTheScreensDensity) {
    struct Case {
        float dpi;
        int pixels;
    };
    // Half a centimetre is dpi × 0.5 / 2.54 pixels, rounded down: 320 gives 62.99 and so 62, 96
    // gives 18.9 and so 18. A density of zero or less gives a threshold of 0.
    const Case cases[] = {{320, 62}, {0, 0}, {96, 18}, {160, 31}, {480, 94}, {640, 125}, {-100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dpi " + std::to_string(c.dpi));
        Engine caseEngine;
        // Set before the first tick, by the end of which the threshold must already be in place.
        caseEngine.screen().dpi = c.dpi;
        GameObject& o = GameObject::create("EventSystem");
        EventSystem& events = o.addComponent<EventSystem>();
        o.addComponent<PhysicalDragThreshold>();
        caseEngine.tick(0.016f);
        EXPECT_EQ(events.pixelDragThreshold, c.pixels);
    }
}

TEST_F(PointerDrag, WithoutAnEventSystemTheThresholdChangesNothing) {
    GameObject& o = GameObject::create("lonely");
    PhysicalDragThreshold& threshold = o.addComponent<PhysicalDragThreshold>();
    // The component has to get through its first frame with no EventSystem on its object and leave
    // its reference empty.
    engine.tick(0.016f);
    EXPECT_FALSE(threshold.eventSystem);
}
