// Which widget the pointer's events reach, when a press becomes a drag, and
// that one press is one click.
#include <algorithm>
#include <functional>

#include "UIFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"

using namespace uitest;

namespace {

using EventSystemTest = UIFixture;

// Two overlapping boxes A (below) and B (above, drawn later); the press lands
// where they overlap unless the case says otherwise.
struct HitCase {
    const char* what;
    // Runs once A and B exist and record clicks, but before the first frame, so the click meets
    // the changed scene.
    std::function<void(GameObject& root, GameObject& a, GameObject& b)> setup;
    const char* expected;  // object that gets the click, "" for none
};

// The name ctest shows for a case.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

const HitCase kHits[] = {
    {"the later sibling is on top", [](GameObject&, GameObject&, GameObject&) {}, "B"},
    {"an inactive top object lets the press through",
     [](GameObject&, GameObject&, GameObject& b) { b.setActive(false); }, "A"},
    {"a top graphic that is no raycast target lets it through",
     [](GameObject&, GameObject&, GameObject& b) { b.getComponent<Image>()->raycastTarget = false; }, "A"},
    {"a disabled top graphic lets it through",
     [](GameObject&, GameObject&, GameObject& b) { b.getComponent<Image>()->setEnabled(false); }, "A"},
    {"moving A last puts it on top", [](GameObject&, GameObject& a, GameObject&) { a.setAsLastSibling(); }, "A"},
    {"a later canvas root covers an earlier one",
     [](GameObject&, GameObject&, GameObject&) {
         // The cover is a root of its own, created after the test's canvas, and has no recorder.
         // It takes the press without logging anything, hence the empty expectation.
         GameObject& over = GameObject::create("Over");
         over.addComponent<Canvas>();
         UIFixture::imageBox(over, "Cover", {0, 0, 1080, 1920});
     },
     ""},
    {"an inactive later canvas covers nothing",
     [](GameObject&, GameObject&, GameObject&) {
         GameObject& over = GameObject::create("Over");
         over.addComponent<Canvas>();
         UIFixture::imageBox(over, "Cover", {0, 0, 1080, 1920});
         over.setActive(false);
     },
     "B"},
    {"a part of B outside its parent's mask is not hit",
     [](GameObject& root, GameObject&, GameObject& b) {
         // The mask ends at 300 while the press lands at 500, so B is skipped even though it is
         // drawn above A, and A beneath it gets the click.
         GameObject& clip = UIFixture::box(root, "Clip", {0, 0, 300, 300});
         clip.addComponent<Mask>();
         b.setParent(&clip, true);
     },
     "A"},
    {"inside the mask it is",
     [](GameObject& root, GameObject&, GameObject& b) {
         // This mask spans the whole canvas, so the press at 500 is inside it and B keeps its
         // place above A.
         GameObject& clip = UIFixture::box(root, "Clip", {0, 0, 1080, 1920});
         clip.addComponent<Mask>();
         b.setParent(&clip, true);
     },
     "B"},
    {"a label on B without handlers hands the click up to B",
     [](GameObject&, GameObject&, GameObject& b) {
         GameObject& label = UIFixture::box(b, "Label", {0, 0, 200, 200});
         label.addComponent<Text>().text = "hi";
     },
     "B"},
    {"a label laid over B by addLabel lets the press through",
     [](GameObject& root, GameObject&, GameObject&) {
         // The caption hangs under the root, not under B, so handing the click up to a parent
         // could not reach B. Getting "B" proves that the press passes through the label.
         addLabel(UIFixture::box(root, "Caption", {0, 0, 1080, 1920}), "hi", 40, Color::white(),
                  TextAnchor::MiddleCenter);
     },
     "B"},
};

class HitTest : public UIFixture, public ::testing::WithParamInterface<HitCase> {};

}  // namespace

TEST_P(HitTest, TheClickReachesTheTopmostLiveTarget) {
    eventSystem();
    GameObject& root = canvas();
    // A spans 200 to 600 and B spans 400 to 800 on both axes, so the click at (500, 500) lies in
    // the overlap.
    GameObject& a = imageBox(root, "A", {200, 200, 400, 400}).gameObject();
    GameObject& b = imageBox(root, "B", {400, 400, 400, 400}).gameObject();
    // Recording clicks alone keeps the log to one entry per click, which allows the exact
    // comparison at the end.
    record(a, {PointerEventKind::Click});
    record(b, {PointerEventKind::Click});
    GetParam().setup(root, a, b);
    frame();
    clickAt({500, 500});
    std::string expected = GetParam().expected;
    if (expected.empty()) {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(events.empty()) << events.front();
    } else {
        EXPECT_EQ(events, std::vector<std::string>{expected + ":Click"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::ValuesIn(kHits));

namespace {

struct DragCase {
    const char* what;
    // Measured in window pixels, not canvas units, and copied into the event system's
    // pixelDragThreshold.
    int threshold;
    // Each offset is from the press point, not from the move before it. The list must not be
    // empty, since the test releases at its last entry.
    std::vector<Vec2> moves;  // pixels from the press
    bool dragged;
};

// The name ctest shows for a case.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

// Reaching the threshold is enough: 10 starts a drag, 9 does not. The distance is the straight
// line from the press, so (6, 8) counts as 10. Steps to 4, 8 and 11 cross at the third, while 9,
// 0, -9 travels 27 pixels in all without getting further than 9 away.
const DragCase kDrags[] = {
    {"9 pixels is still a press", 10, {{9, 0}}, false},
    {"10 pixels starts the drag", 10, {{10, 0}}, true},
    {"distance counts, not each axis", 10, {{6, 8}}, true},
    {"small steps that add up start it", 10, {{4, 0}, {8, 0}, {11, 0}}, true},
    {"wandering back stays a press", 10, {{9, 0}, {0, 0}, {-9, 0}}, false},
    {"threshold 0 drags at the first move", 0, {{0, 1}}, true},
    {"a larger threshold waits longer", 62, {{61, 0}}, false},
};

class DragThresholdTest : public UIFixture, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(DragThresholdTest, BeginsTheDragOnlyPastTheThreshold) {
    const DragCase& c = GetParam();
    eventSystem().pixelDragThreshold = c.threshold;
    GameObject& root = canvas();
    // The card fills the canvas, so the pointer stays on it in every case and the click depends on
    // the drag alone.
    GameObject& card = imageBox(root, "Card", {0, 0, 1080, 1920}).gameObject();
    record(card);
    frame();
    // px() turns canvas units into window pixels. The offsets are added after that, because they
    // are pixels already.
    Vec2 start = px({540, 960});
    push(PointerEvent::Type::Down, start);
    frame();
    for (Vec2 m : c.moves) {
        push(PointerEvent::Type::Move, start + m);
        // One frame per move makes each step count on its own, so that a drag may begin at a
        // middle step.
        frame();
    }
    // Releasing exactly at the last move adds no further distance that could start a drag.
    push(PointerEvent::Type::Up, start + c.moves.back());
    frame();
    EXPECT_EQ(count("Card:BeginDrag"), c.dragged ? 1 : 0);
    EXPECT_EQ(count("Card:EndDrag"), c.dragged ? 1 : 0);
    EXPECT_EQ(count("Card:Click"), c.dragged ? 0 : 1) << "a drag is never a click";
    EXPECT_EQ(count("Card:Down"), 1);
    EXPECT_EQ(count("Card:Up"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragThresholdTest, ::testing::ValuesIn(kDrags));

TEST_F(EventSystemTest, DragEventsStayWithTheObjectWhereTheDragBegan) {
    eventSystem();
    GameObject& root = canvas();
    GameObject& card = imageBox(root, "Card", {100, 100, 200, 200}).gameObject();
    GameObject& other = imageBox(root, "Other", {600, 600, 200, 200}).gameObject();
    record(card);
    record(other);
    frame();
    pressAt({200, 200});
    moveTo({400, 400});
    moveTo({700, 700});  // over Other now
    releaseAt({700, 700});
    // The first long move yields both BeginDrag and a Drag, and Up comes before EndDrag. Other
    // gets nothing although the pointer ends over it, and there is no Click.
    EXPECT_EQ(events, (std::vector<std::string>{"Card:Down", "Card:BeginDrag", "Card:Drag", "Card:Drag", "Card:Up",
                                                "Card:EndDrag"}));
}

TEST_F(EventSystemTest, AReleaseOffTheButtonIsNoClick) {
    eventSystem();
    GameObject& root = canvas();
    Button& a = imageBox(root, "A", {100, 100, 200, 200}).gameObject().addComponent<Button>();
    Button& b = imageBox(root, "B", {600, 600, 200, 200}).gameObject().addComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a.onClick.addListener([&] { ++clicksA; });
    b.onClick.addListener([&] { ++clicksB; });
    frame();
    pressAt({200, 200});
    // A click needs press and release on the same button: A lost the release and B had no press.
    // The full click on B afterwards shows that its listener works.
    releaseAt({700, 700});
    EXPECT_EQ(clicksA + clicksB, 0);
    clickAt({700, 700});
    EXPECT_EQ(clicksB, 1);
}

TEST_F(EventSystemTest, OnePressIsOneClick) {
    eventSystem();
    eventSystem();  // a second event system must not deliver the press again
    GameObject& root = canvas();
    Button& button = imageBox(root, "B", {0, 0, 1080, 1920}).gameObject().addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    frame();
    clickAt({540, 960});
    EXPECT_EQ(clicks, 1);

    // The mouse's right button is no press of the UI.
    push(PointerEvent::Type::Down, px({540, 960}), 1);
    // For the mouse the third argument is the button; in the touch tests it carries the finger's
    // number.
    push(PointerEvent::Type::Up, px({540, 960}), 1);
    frame();
    EXPECT_EQ(clicks, 1);

    // A press whose release never came is dropped when the same pointer presses again.
    push(PointerEvent::Type::Down, px({540, 960}));
    // The frame takes in the lost press before the next one arrives. The total then rises by one,
    // from 1 to 2, so the dropped press adds no click of its own.
    frame();
    clickAt({540, 960});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    eventSystem();
    GameObject& root = canvas();
    Button& a = imageBox(root, "A", {100, 100, 200, 200}).gameObject().addComponent<Button>();
    Button& b = imageBox(root, "B", {600, 600, 200, 200}).gameObject().addComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a.onClick.addListener([&] { ++clicksA; });
    b.onClick.addListener([&] { ++clicksB; });
    frame();
    // The numbers 3 and 7 are arbitrary, which shows that finger ids need not start at 0 or follow
    // each other. Both presses are held at once.
    pressAt({200, 200}, 3, PointerSource::Touch);
    pressAt({700, 700}, 7, PointerSource::Touch);
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(b.isPressed());
    releaseAt({700, 700}, 7, PointerSource::Touch);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
    // Finger 3 moved a little and lifts on its own button.
    moveTo({205, 200}, 3, PointerSource::Touch);
    // Five canvas units are 2.5 pixels at half scale, too little to turn the press into a drag, so
    // lifting still clicks.
    releaseAt({205, 200}, 3, PointerSource::Touch);
    EXPECT_EQ(clicksA, 1);

    // A cancelled touch clicks nothing.
    pressAt({200, 200}, 3, PointerSource::Touch);
    push(PointerEvent::Type::Cancel, px({200, 200}), 3, PointerSource::Touch);
    frame();
    EXPECT_EQ(clicksA, 1);
    // Cancelling must also let go of the button, or it would stay pressed with no release to
    // follow.
    EXPECT_FALSE(a.isPressed());
}

TEST_F(EventSystemTest, ButtonsThatCannotBePressedStayQuiet) {
    eventSystem();
    GameObject& root = canvas();
    Image& image = imageBox(root, "B", {0, 0, 1080, 1920});
    Button& button = image.gameObject().addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.interactable = false;
    frame();
    // The press lands on the button, but it neither counts as pressed nor changes the disabled
    // tint.
    pressAt({540, 960});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(image.stateTint, button.disabledColor);
    releaseAt({540, 960});
    EXPECT_EQ(clicks, 0);
    // Pressing from code obeys interactable as well and reports the refusal by returning false.
    EXPECT_FALSE(button.press());

    button.interactable = true;
    pressAt({540, 960});
    EXPECT_EQ(image.stateTint, button.pressedColor);
    releaseAt({540, 960});
    EXPECT_EQ(image.stateTint, button.normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHandlerThatThrowsEndsOnlyItsOwnCall) {
    eventSystem();
    GameObject& root = canvas();
    Button& button = imageBox(root, "B", {0, 0, 1080, 1920}).gameObject().addComponent<Button>();
    int clicks = 0;
    // The throwing listener is added first on purpose: the second must still run, and the
    // exception must not escape from the frame.
    button.onClick.addListener([] { throw std::runtime_error("boom"); });
    button.onClick.addListener([&] { ++clicks; });
    frame();
    clickAt({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TabMovesAFocusRingOverTheTopCanvasButtons) {
    // This local name hides the fixture's list of recorded events, which this test does not use.
    EventSystem& events = eventSystem();
    GameObject& below = canvas("Below");
    Button& hidden = imageBox(below, "Hidden", {0, 0, 100, 100}).gameObject().addComponent<Button>();
    // Created after Below, so this canvas is on top, and Tab must pass over the button on the
    // lower one.
    GameObject& top = canvas("Top");
    Button& one = imageBox(top, "One", {0, 0, 100, 100}).gameObject().addComponent<Button>();
    Button& off = imageBox(top, "Off", {200, 0, 100, 100}).gameObject().addComponent<Button>();
    Button& two = imageBox(top, "Two", {400, 0, 100, 100}).gameObject().addComponent<Button>();
    off.interactable = false;
    int clicks = 0;
    two.onClick.addListener([&] { ++clicks; });
    (void)hidden;
    frame();

    // With nothing focused, the first Tab takes the first button. The stops are then One, Two (Off
    // is skipped), One again, and back to Two with Shift.
    key(Key::Tab);
    EXPECT_EQ(events.focused(), &one.gameObject());
    key(Key::Tab);
    EXPECT_EQ(events.focused(), &two.gameObject()) << "a button that cannot be pressed is skipped";
    key(Key::Tab);
    EXPECT_EQ(events.focused(), &one.gameObject()) << "focus wraps";
    key(Key::Tab, true);
    EXPECT_EQ(events.focused(), &two.gameObject()) << "Shift+Tab goes back";
    EXPECT_TRUE(events.focusVisible());
    key(Key::Enter);
    key(Key::Space);
    // Enter and Space each press the focused button, so the count is two.
    EXPECT_EQ(clicks, 2);

    // The ring is drawn around the focused button, and a pointer press hides it.
    frame();
    const auto& drawn = renderer.lastFrame().commands();
    EXPECT_TRUE(
        std::any_of(drawn.begin(), drawn.end(), [](const auto& c) { return c.color == UISystem::get().focusColor; }));
    // Being the last command puts the halo above everything else in the frame.
    EXPECT_EQ(drawn.back().color, UISystem::get().focusHalo) << "a dark halo outside the light ring";
    // The point is far from every button, so this press changes the ring and not a click count.
    // Enter then does nothing, since the ring is hidden and no focus scope is open.
    pressAt({900, 900});
    EXPECT_FALSE(events.focusVisible());
    key(Key::Enter);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, DuplicatedTriggersCallTheCopysComponents) {
    // Counts calls per instance, which tells a call on the copy from a call on the original.
    struct Counter : ComponentOf<Counter> {
        int hits = 0;
        void hit() { ++hits; }
        void fields(FieldVisitor& v) override { v("hits", hits); }
    };
    eventSystem();
    GameObject& root = canvas();
    GameObject& original = imageBox(root, "Original", {0, 0, 500, 500}).gameObject();
    Counter& counter = original.addComponent<Counter>();
    // The entry stores a component and a member function, so the duplicate can point it at its own
    // Counter. A lambda holding a reference to counter would keep calling the original.
    original.addComponent<EventTrigger>().addEntry(PointerEventKind::Click, counter, &Counter::hit);
    GameObject& copy = GameObject::instantiate(original, &root);
    copy.rect().anchoredPosition = {500, 500};
    frame();
    // The original spans 0 to 500, so a click at 750 can reach only the copy.
    clickAt({750, 750});
    EXPECT_EQ(copy.getComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter.hits, 0);
    // Stops the test here if the entry was lost or doubled, before the next line indexes the list.
    ASSERT_EQ(copy.getComponent<EventTrigger>()->triggers.size(), 1u);
    EXPECT_EQ(copy.getComponent<EventTrigger>()->triggers[0].eventID, PointerEventKind::Click);
}

// A panel open over its screen: the screen's buttons are out of the keys' reach.
TEST_F(EventSystemTest, AnOpenFocusScopeHoldsTheKeys) {
    EventSystem& events = eventSystem();
    GameObject& root = canvas("Screen");
    Button& behind = imageBox(root, "Behind", {0, 0, 100, 100}).gameObject().addComponent<Button>();
    GameObject& panel = box(root, "Panel", {200, 200, 600, 600});
    Button& left = imageBox(panel, "Left", {200, 200, 100, 100}).gameObject().addComponent<Button>();
    Button& right = imageBox(panel, "Right", {500, 200, 100, 100}).gameObject().addComponent<Button>();
    Button& up = imageBox(panel, "Up", {200, 600, 100, 100}).gameObject().addComponent<Button>();
    // Closed before the scope is added, so that the later setActive(true) is the moment at which
    // the scope takes the focus.
    panel.setActive(false);
    FocusScope& scope = panel.addComponent<FocusScope>();
    scope.defaultButton = &right;
    scope.backButton = &left;
    int behindClicks = 0, rightClicks = 0, leftClicks = 0;
    behind.onClick.addListener([&] { ++behindClicks; });
    right.onClick.addListener([&] { ++rightClicks; });
    left.onClick.addListener([&] { ++leftClicks; });
    frame();

    // Opening is enough to move the focus; the checks follow without a frame in between.
    panel.setActive(true);
    EXPECT_EQ(FocusScope::topmost(), &scope);
    EXPECT_EQ(events.focused(), &right.gameObject()) << "the main button has the focus when the panel opens";
    key(Key::Enter);
    EXPECT_EQ(rightClicks, 1) << "Enter takes the main action, ring or none";

    std::vector<GameObject*> stops;
    // The panel has three buttons, so four Tabs go once round and one further. A way out to Behind
    // would show up in the list.
    for (int i = 0; i < 4; ++i) {
        key(Key::Tab);
        stops.push_back(events.focused());
    }
    EXPECT_EQ(std::count(stops.begin(), stops.end(), &behind.gameObject()), 0) << "Tab stays inside the panel";

    events.setFocus(&left.gameObject());
    key(Key::Right);
    EXPECT_EQ(events.focused(), &right.gameObject());
    // No panel button lies further right. Arrows stop at the edge, unlike Tab, which wraps round.
    key(Key::Right);
    EXPECT_EQ(events.focused(), &right.gameObject()) << "at the edge the ring stays";
    events.setFocus(&left.gameObject());
    // Up sits at y 600, straight above Left at y 200, because canvas y grows upwards.
    key(Key::Up);
    EXPECT_EQ(events.focused(), &up.gameObject());

    // Focus can be forced onto a button outside the scope, but Enter still must not press it while
    // the panel is open.
    events.setFocus(&behind.gameObject());
    key(Key::Enter);
    EXPECT_EQ(behindClicks, 0) << "a button behind the panel is not pressed";

    // back() presses the scope's backButton, here Left, and returns true because there was one to
    // press.
    EXPECT_TRUE(scope.back());
    EXPECT_EQ(leftClicks, 1);
    panel.setActive(false);
    EXPECT_EQ(FocusScope::topmost(), nullptr);
}

TEST_F(EventSystemTest, ArrowsMoveTheRingOnMenusButNotWhereTheScreenTakesThem) {
    EventSystem& events = eventSystem();
    GameObject& root = canvas("Menu");
    Button& a = imageBox(root, "A", {100, 800, 200, 100}).gameObject().addComponent<Button>();
    Button& b = imageBox(root, "B", {100, 500, 200, 100}).gameObject().addComponent<Button>();
    // Seen from A, Aside is only 240 units lower while B is 300 lower, but Aside lies 600 to the
    // side. Choosing by height alone would pick the wrong button.
    Button& aside = imageBox(root, "Aside", {700, 560, 200, 100}).gameObject().addComponent<Button>();
    (void)aside;
    frame();
    key(Key::Down);
    EXPECT_EQ(events.focused(), &a.gameObject()) << "the first arrow shows the ring on the first button";
    key(Key::Down);
    EXPECT_EQ(events.focused(), &b.gameObject()) << "straight down wins over a nearer button to the side";

    root.getComponent<Canvas>()->arrowNavigation = false;
    // A is straight above B, so Up would move the ring if arrow navigation were still on.
    key(Key::Up);
    EXPECT_EQ(events.focused(), &b.gameObject());
}

// The first arrow on a screen: its main button when it has one that can be
// pressed, else the first button drawn (here a back arrow in the corner).
TEST_F(EventSystemTest, TheFirstArrowRingsTheScreensMainButton) {
    struct Case {
        const char* what;
        // The flags say whether the canvas names a main button, whether that button can be
        // pressed, and whether the focus starts on a button of a screen that is then hidden.
        bool setMain, mainPressable, focusOnAnotherScreen;
        const char* expected;
    };
    const Case cases[] = {
        {"the main button", true, true, false, "Main"},
        {"no main button: the first one drawn", false, true, false, "Back"},
        {"a main button that cannot be pressed is passed over", true, false, false, "Back"},
        {"the focus left on a hidden screen does not count", true, true, true, "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventSystem& events = eventSystem();
        GameObject& old = canvas("Old");
        Button& left = imageBox(old, "Left", {0, 0, 100, 100}).gameObject().addComponent<Button>();
        GameObject& root = canvas("Menu");
        // Created first, so it is the first button drawn and the fallback when the main button
        // cannot be used.
        imageBox(root, "Back", {20, 1780, 100, 100}).gameObject().addComponent<Button>();
        Button& main = imageBox(root, "Main", {340, 900, 400, 160}).gameObject().addComponent<Button>();
        // Lies under Main, so an arrow that moved on at once instead of just showing the ring
        // would end here and fail the case.
        imageBox(root, "Below", {340, 600, 400, 160}).gameObject().addComponent<Button>();
        main.interactable = c.mainPressable;
        if (c.setMain) root.getComponent<Canvas>()->mainButton = &main;
        if (c.focusOnAnotherScreen) events.setFocus(&left.gameObject());
        // Hidden after its button got the focus, which leaves the focus on a screen that is no
        // longer shown.
        old.setActive(false);
        frame();
        key(Key::Down);
        // Asserted, because the next line reads the name through this pointer.
        ASSERT_NE(events.focused(), nullptr);
        EXPECT_EQ(events.focused()->name(), c.expected);
        // All cases share one fixture, so an event system or canvas left behind would take part in
        // the next case.
        for (GameObject* o : {&events.gameObject(), &old, &root}) o->destroy();
        frame();
    }
}

// A panel shows the ring on its main button when the player's last input was
// a key (Escape opens the pause panel), and not after a pointer press.
TEST_F(EventSystemTest, APanelOpenedFromTheKeyboardShowsItsRing) {
    struct Case {
        const char* what;
        // Receives the running test as an argument, because the table's lambdas capture nothing.
        std::function<void(EventSystemTest&)> input;
        bool ringShown;
    };
    const Case cases[] = {
        {"Escape", [](EventSystemTest& t) { t.key(Key::Escape); }, true},
        {"Tab", [](EventSystemTest& t) { t.key(Key::Tab); }, true},
        {"a pointer press",
         [](EventSystemTest& t) {
             t.clickAt({900, 100});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventSystem& events = eventSystem();
        GameObject& root = canvas("Screen");
        GameObject& panel = box(root, "Panel", {200, 200, 600, 600});
        Button& main = imageBox(panel, "Main", {300, 300, 200, 100}).gameObject().addComponent<Button>();
        panel.setActive(false);
        panel.addComponent<FocusScope>().defaultButton = &main;
        frame();
        // The input has to come before the panel opens, since the last input decides whether the
        // ring is shown.
        c.input(*this);
        panel.setActive(true);
        // The main button gets the focus in all three cases; only the visibility of the ring
        // differs.
        EXPECT_EQ(events.focused(), &main.gameObject());
        EXPECT_EQ(events.focusVisible(), c.ringShown);
        for (GameObject* o : {&events.gameObject(), &root}) o->destroy();
        frame();
    }
}
