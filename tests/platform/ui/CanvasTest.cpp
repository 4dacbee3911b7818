// The canvas's fit into the window and the rect geometry seen through it.
#include "UIFixture.h"

using namespace uitest;

namespace {

struct WindowCase {
    const char* what;
    int w, h;
    float scale;
    Vec2 offset;
};

// The name ctest shows for a case.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.what; }

const WindowCase kWindows[] = {
    {"default window", 540, 960, 0.5f, {0, 0}},
    {"reference size", 1080, 1920, 1, {0, 0}},
    {"square: bars left and right", 1080, 1080, 0.5625f, {(1080 - 607.5f) / 2, 0}},
    {"tall phone: bars above and below", 1080, 2400, 1, {0, 240}},
    {"landscape", 1920, 1080, 0.5625f, {(1920 - 607.5f) / 2, 0}},
    {"HiDPI double", 1080 * 2, 1920 * 2, 2, {0, 0}},
};

class CanvasTest : public UIFixture, public ::testing::WithParamInterface<WindowCase> {};

}  // namespace

TEST_P(CanvasTest, FitsTheCanvasIntoTheWindowAndMapsRectsBothWays) {
    const WindowCase& c = GetParam();
    setWindow(c.w, c.h);
    EXPECT_FLOAT_EQ(engine.screen().scale, c.scale);
    EXPECT_NEAR(engine.screen().offset.x, c.offset.x, 1e-3);
    EXPECT_NEAR(engine.screen().offset.y, c.offset.y, 1e-3);

    GameObject& root = canvas();
    EXPECT_EQ(root.worldRect(), (Rect{0, 0, 1080, 1920}));

    // Top-right corner anchor, pivot at its own top-right, inset by (20, 30).
    GameObject& badge = GameObject::create("badge", &root);
    badge.rect().anchorMin = badge.rect().anchorMax = {1, 1};
    badge.rect().pivot = {1, 1};
    badge.rect().anchoredPosition = {-20, -30};
    badge.rect().sizeDelta = {100, 50};
    EXPECT_EQ(badge.worldRect(), (Rect{960, 1840, 100, 50}));

    // Stretched to the parent with a 40-unit margin all round, pivot at the bottom-left.
    GameObject& panel = GameObject::create("panel", &root);
    panel.rect().anchorMin = {0, 0};
    panel.rect().anchorMax = {1, 1};
    panel.rect().pivot = {0, 0};
    panel.rect().sizeDelta = {-80, -80};
    panel.rect().anchoredPosition = {40, 40};
    EXPECT_EQ(panel.worldRect(), (Rect{40, 40, 1000, 1840}));

    // The badge's top-right corner lands on the canvas's top-right pixel, less the inset.
    Vec3 corner = engine.screen().worldToScreen({1060, 1890, 0});
    EXPECT_NEAR(corner.x, c.offset.x + 1060 * c.scale, 1e-3);
    EXPECT_NEAR(corner.y, c.offset.y + 1890 * c.scale, 1e-3);
    Vec3 back = engine.screen().screenToWorld(corner);
    EXPECT_NEAR(back.x, 1060, 1e-3);
    EXPECT_NEAR(back.y, 1890, 1e-3);

    // And the pointer finds it there, but not in the bar beside or below the canvas.
    badge.addComponent<Image>();
    EXPECT_EQ(EventSystem::raycast(px({1010, 1865})), &badge);
    if (c.offset.x > 1) {
        EXPECT_EQ(EventSystem::raycast({c.offset.x / 2, c.h / 2.f}), nullptr);
    }
    if (c.offset.y > 1) {
        EXPECT_EQ(EventSystem::raycast({c.w / 2.f, c.offset.y / 2}), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasTest, ::testing::ValuesIn(kWindows));

using CanvasResizeTest = UIFixture;

TEST_F(CanvasResizeTest, WindowResizeEventsRefitTheCanvas) {
    canvas();
    engine.input().push(WindowEvent{WindowEvent::Type::Resized, 1080, 1080});
    frame();
    EXPECT_FLOAT_EQ(engine.screen().scale, 0.5625f);
    EXPECT_NEAR(engine.screen().offset.x, 236.25f, 1e-3);
}
