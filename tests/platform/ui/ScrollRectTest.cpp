// Scroll view: normalised position, drag with the elastic ends, inertia, and
// bringing a target (the focused button) into view.
#include "UIFixture.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Button.h"

using namespace uitest;

namespace {

class ScrollRectTest : public UIFixture {
public:
    // A 600 × 800 view at (200, 200) over a content 600 wide and 2000 tall
    // that starts with its top at the view's top (scrolled to the top).
    ScrollRectTest() : root(canvas()), view(box(root, "View", {200, 200, 600, 800})) {
        eventSystem();
        view.addComponent<Image>();
        view.addComponent<Mask>();
        scroll = &view.addComponent<ScrollRect>();
        content = &GameObject::create("Content", &view);
        content->rect().anchorMin = content->rect().anchorMax = {0, 1};
        content->rect().pivot = {0, 1};
        content->rect().sizeDelta = {600, 2000};
        scroll->content = content;
        scroll->viewport = &view;
        scroll->horizontal = false;
        frame();
    }
    void settle(int frames = 600) {
        for (int i = 0; i < frames; ++i) frame();
    }
    float top() { return content->worldRect().y + content->worldRect().h; }

    GameObject& root;
    GameObject& view;
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
};

struct SetCase {
    float set, read;
    float contentTop;  // world y of the content's top edge
};

// The name ctest shows for a case.
void PrintTo(const SetCase& c, std::ostream* os) { *os << "set " << c.set << ", reads " << c.read; }

// Hidden length is 1200: position 0 shows the bottom end, 1 the top end.
const SetCase kSets[] = {
    {1, 1, 1000}, {0, 0, 2200}, {0.25f, 0.25f, 1900}, {-0.5f, 0, 2200}, {1.7f, 1, 1000},
};

class ScrollSetTest : public ScrollRectTest, public ::testing::WithParamInterface<SetCase> {};

}  // namespace

TEST_P(ScrollSetTest, NormalisedPositionIsHeldWithinZeroToOne) {
    const SetCase& c = GetParam();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.read, 1e-4);
    EXPECT_NEAR(top(), c.contentTop, 1e-2);
    settle(30);
    EXPECT_NEAR(top(), c.contentTop, 1e-2) << "a set position is inside the ends and stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollSetTest, ::testing::ValuesIn(kSets));

TEST_F(ScrollRectTest, ContentSmallerThanTheViewCannotScroll) {
    content->rect().sizeDelta = {600, 300};
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0}));
    float before = top();
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(top(), before);
}

TEST_F(ScrollRectTest, DraggingPastTheEndStretchesThenSpringsBack) {
    pressAt({500, 600});
    moveTo({500, 500});  // pulls the content down, past its top end
    moveTo({500, 300});
    // Stretched, with resistance: the content moves less than the pointer did.
    EXPECT_GT(top(), 1000 - 300);
    EXPECT_LT(top(), 1000);
    EXPECT_GE(scroll->verticalNormalizedPosition(), 0);
    EXPECT_LE(scroll->verticalNormalizedPosition(), 1);
    releaseAt({500, 300});
    settle();
    EXPECT_NEAR(top(), 1000, 0.5f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, AFlingGlidesOnAndStopsInsideTheEnds) {
    pressAt({500, 300});
    for (int y = 320; y <= 600; y += 40) moveTo({500, static_cast<float>(y)});
    float atRelease = top();
    releaseAt({500, 600});
    EXPECT_GT(scroll->velocity().y, 0);
    frame();
    frame();
    EXPECT_GT(top(), atRelease) << "inertia carries it on";
    settle();
    EXPECT_EQ(scroll->velocity().y, 0);
    float n = scroll->verticalNormalizedPosition();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 1);
    EXPECT_LE(top(), 2200 + 0.5f);
}

TEST_F(ScrollRectTest, ButtonsInTheContentClickButHandDragsToTheScrollView) {
    Image& image = imageBox(*content, "Button", {0, 1500, 600, 200});  // world y 500 to 700
    Button& button = image.gameObject().addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    frame();
    clickAt({500, 600});
    EXPECT_EQ(clicks, 1);

    pressAt({500, 600});
    EXPECT_TRUE(button.isPressed());
    moveTo({500, 700});
    EXPECT_FALSE(button.isPressed()) << "the drag took the press away from the button";
    EXPECT_TRUE(scroll->isDragging());
    releaseAt({500, 700});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, TheMaskClipsTheContent) {
    imageBox(*content, "Far", {0, 0, 600, 200});      // below the view
    imageBox(*content, "Near", {0, 1800, 600, 200});  // at its top
    frame();
    int fills = 0;
    for (const DrawCommand& c : renderer.lastFrame().commands()) fills += c.kind == DrawCommand::Kind::Fill;
    EXPECT_EQ(fills, 3) << "background, view and Near: Far lies wholly outside the mask";
    // Far is hidden under the mask: a press there reaches nothing of the content.
    EXPECT_EQ(EventSystem::raycast(px({500, 150})), nullptr);
    bool clipped = false;
    for (const DrawCommand& c : renderer.lastFrame().commands())
        if (c.kind == DrawCommand::Kind::PushClip) {
            clipped = true;
            EXPECT_EQ(c.dest, (Rect{100, 100, 300, 400}));  // the view in pixels at scale 0.5
        }
    EXPECT_TRUE(clipped);
}

namespace {

struct RevealCase {
    const char* what;
    float startPosition;  // normalised, before the reveal
    Rect target;          // in the content, from its lower-left corner
    float contentTop;     // world y of the content's top edge afterwards
};

void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.what; }

// The view spans world y 200 to 1000; scrolled to the top, content y 0 lies at world -1000.
const RevealCase kReveals[] = {
    {"a target in view stays where it is", 1, {0, 1500, 600, 200}, 1000},
    {"one below comes up to the view's bottom edge", 1, {0, 200, 600, 200}, 2000},
    {"the last one brings the content's end in, no farther", 1, {0, 0, 600, 100}, 2200},
    {"one above comes down to the view's top edge", 0, {0, 1800, 600, 200}, 1000},
    {"one taller than the view shows its top", 1, {0, 0, 600, 1000}, 2000},
};

class ScrollRevealTest : public ScrollRectTest, public ::testing::WithParamInterface<RevealCase> {};

}  // namespace

TEST_P(ScrollRevealTest, RevealScrollsTheLeastDistanceWithinTheEnds) {
    const RevealCase& c = GetParam();
    scroll->setVerticalNormalizedPosition(c.startPosition);
    GameObject& target = box(*content, "Target", c.target);
    scroll->reveal(target.worldRect());
    EXPECT_NEAR(top(), c.contentTop, 0.5f);
    settle(30);
    EXPECT_NEAR(top(), c.contentTop, 0.5f) << "the content rests where the reveal put it";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollRevealTest, ::testing::ValuesIn(kReveals));

TEST_F(ScrollRectTest, AButtonFocusedWithTheKeysIsScrolledIntoView) {
    for (int i = 0; i < 10; ++i)
        imageBox(*content, "Row" + std::to_string(i), {0, 1800.f - 200 * i, 600, 200})
            .gameObject()
            .addComponent<Button>();
    frame();
    EventSystem& events = *EventSystem::current();
    Rect v = view.worldRect();
    for (int i = 0; i < 10; ++i) {
        key(Key::Down);
        ASSERT_NE(events.focused(), nullptr);
        EXPECT_EQ(events.focused()->name(), "Row" + std::to_string(i));
        Rect r = events.focused()->worldRect();
        EXPECT_GE(r.y, v.y - 0.5f) << "row " << i;
        EXPECT_LE(r.y + r.h, v.y + v.h + 0.5f) << "row " << i;
    }
    for (int i = 8; i >= 0; --i) {
        key(Key::Up);
        Rect r = events.focused()->worldRect();
        EXPECT_GE(r.y, v.y - 0.5f) << "row " << i;
        EXPECT_LE(r.y + r.h, v.y + v.h + 0.5f) << "row " << i;
    }
}
