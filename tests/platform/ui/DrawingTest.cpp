// What the canvases draw, in which order, and that an unchanged picture is
// not drawn again.
#include "UIFixture.h"
#include "platform/ui/Mask.h"

using namespace uitest;

namespace {

// Tests tell the boxes apart by their red value: fill() puts a number into the red channel and
// shades() reads the same numbers back in drawing order.
class DrawingTest : public UIFixture {
public:
    // The default rect is the same for each box, so boxes without an explicit rect overlap and
    // their order in the frame is all that differs. Keep shades distinct and within 0 to 255.
    Image& fill(GameObject& parent, const std::string& name, int shade, Rect r = {0, 0, 100, 100}) {
        Image& i = imageBox(parent, name, r);
        i.color = Color::rgb255(shade, 0, 0);
        return i;
    }
    // Red channels of the filled rects drawn in the last frame, background excluded.
    std::vector<int> shades() {
        std::vector<int> out;
        const auto& cmds = renderer.lastFrame().commands();
        // Starts at 1 because command 0 is the background. Adding 0.5 before the cast rounds to
        // nearest, so a shade of 11 stored as 11/255 comes back as 11 and not 10.
        for (std::size_t i = 1; i < cmds.size(); ++i)
            if (cmds[i].kind == DrawCommand::Kind::Fill) out.push_back(static_cast<int>(cmds[i].color.r * 255 + 0.5f));
        return out;
    }
    // Every byte is 255, so the texture is opaque white with four bytes per pixel. The border is
    // set on the finished sprite and matters to sliced images.
    SpritePtr sprite(int w, int h, SpriteBorder border = {}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4), 255);
        SpritePtr s = Sprite::whole(renderer.createTexture(w, h, pixels.data()), "s");
        s->border = border;
        return s;
    }
};

}  // namespace

TEST_F(DrawingTest, RootsInOrderParentsBeforeChildrenSiblingsInOrder) {
    GameObject& first = canvas("First");
    Image& a = fill(first, "A", 10);
    fill(a.gameObject(), "A1", 11);
    fill(first, "B", 20);
    GameObject& second = canvas("Second");
    fill(second, "C", 30);
    // A root without a Canvas component is not drawn, so shade 99 must be missing from the list
    // below.
    GameObject& loose = GameObject::create("NoCanvas");
    fill(loose, "Never", 99);
    frame();
    EXPECT_EQ(shades(), (std::vector<int>{10, 11, 20, 30}));

    // Both levels are reordered at once: Second now comes before First, and inside First, B comes
    // before A. A1 moves along with its parent, which gives 30, 20, 10, 11.
    first.setAsLastSibling();
    a.gameObject().setAsLastSibling();
    frame();
    EXPECT_EQ(shades(), (std::vector<int>{30, 20, 10, 11}));

    // Switching A off also removes its child A1, and switching off the root Second removes C, so B
    // alone remains.
    a.gameObject().setActive(false);
    second.setActive(false);
    frame();
    EXPECT_EQ(shades(), (std::vector<int>{20}));
}

TEST_F(DrawingTest, AnUnchangedPictureIsNotDrawnAgain) {
    GameObject& root = canvas();
    Image& a = fill(root, "A", 10);
    frame();
    // Taken as a baseline, so the later checks count extra draws and do not depend on how many the
    // first frame needed.
    int drawn = renderer.framesDrawn();
    EXPECT_GE(drawn, 1);
    frame();
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn);

    a.color = Color::rgb255(12, 0, 0);
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 1);
    a.gameObject().rect().anchoredPosition = {5, 5};
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 2);
    // Nothing in the scene has changed here; invalidate() alone must force the next draw.
    renderer.invalidate();
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 3);
    // A square window leaves bars beside the canvas, so the clear colour must be the bar colour.
    setWindow(1080, 1080);
    frame();
    EXPECT_EQ(renderer.framesDrawn(), drawn + 4);
    EXPECT_EQ(renderer.lastClear(), UISystem::get().barColor);
}

TEST_F(DrawingTest, ImagesDrawTheirSpriteTheirSlicesOrARoundedRect) {
    GameObject& root = canvas();
    Image& image = imageBox(root, "I", {100, 100, 400, 200});
    image.cornerRadius = 20;
    frame();
    DrawCommand c = renderer.lastFrame().commands().back();
    EXPECT_EQ(c.kind, DrawCommand::Kind::Fill);
    // The canvas is shown at half scale, so 100, 100, 400, 200 becomes 50, 50, 200, 100 in pixels
    // and the radius of 20 becomes 10.
    EXPECT_EQ(c.dest, (Rect{50, 50, 200, 100}));
    EXPECT_FLOAT_EQ(c.cornerRadius, 10);

    image.sprite = sprite(64, 32);
    frame();
    c = renderer.lastFrame().commands().back();
    EXPECT_EQ(c.kind, DrawCommand::Kind::Texture);
    EXPECT_EQ(c.source, (PixelRect{0, 0, 64, 32}));
    EXPECT_EQ(c.dest, (Rect{50, 50, 200, 100}));

    image.preserveAspect = true;
    image.sprite = sprite(32, 32);
    frame();
    // A square sprite in the 200 by 100 pixel box shrinks to 100 by 100 and is centred: x = 50 +
    // (200 - 100) / 2 = 100.
    EXPECT_EQ(renderer.lastFrame().commands().back().dest, (Rect{100, 50, 100, 100}));

    // The 32 pixel sprite stays assigned, so a source of 16 by 16 below proves that the override
    // wins.
    image.overrideSprite = sprite(16, 16, {4, 4, 4, 4});
    image.type = Image::Type::Sliced;
    frame();
    c = renderer.lastFrame().commands().back();
    EXPECT_EQ(c.kind, DrawCommand::Kind::NineSlice);
    EXPECT_EQ(c.source, (PixelRect{0, 0, 16, 16}));
    EXPECT_FLOAT_EQ(c.borderScale, 0.5f);

    image.color.a = 0;
    frame();
    EXPECT_NE(renderer.lastFrame().commands().back().kind, DrawCommand::Kind::NineSlice) << "invisible: not drawn";
}

TEST_F(DrawingTest, NineSlicesKeepTheirCornersAndCoverTheBox) {
    SpritePtr s = sprite(30, 30);
    struct Case {
        Rect dest;
        float scale;
        float corner;  // drawn corner size
    };
    // A corner is 10 source pixels times the scale, so 10 and then 20. The 12 unit box cannot hold
    // two corners of 10, so each shrinks to half the box, 6.
    const Case cases[] = {{{0, 0, 300, 200}, 1, 10}, {{0, 0, 300, 200}, 2, 20}, {{0, 0, 12, 12}, 1, 6}};
    for (const Case& c : cases) {
        renderer.beginFrame({});
        // The base renderer's split into nine plain draws.
        renderer.Renderer::drawNineSlice(*s->texture, s->region, {10, 10, 10, 10}, c.scale, c.dest, {});
        renderer.endFrame();
        const auto& cmds = renderer.lastFrame().commands();
        float area = 0;
        for (const DrawCommand& d : cmds) area += d.dest.w * d.dest.h;
        // A gap or an overlap between the pieces would change the sum of their areas.
        EXPECT_FLOAT_EQ(area, c.dest.w * c.dest.h);
        // The first piece is the top-left corner: source (0, 0, 10, 10) at the box's top-left.
        ASSERT_FALSE(cmds.empty());
        EXPECT_EQ(cmds[0].source, (PixelRect{0, 0, 10, 10}));
        // Destination y grows upwards, so the top-left piece starts at the box height minus the
        // corner: 200 - 10 = 190 in the first case.
        EXPECT_EQ(cmds[0].dest, (Rect{0, c.dest.h - c.corner, c.corner, c.corner}));
    }
}

TEST_F(DrawingTest, MaskedChildrenAreDrawnInsideTheClip) {
    GameObject& root = canvas();
    Image& view = fill(root, "View", 10, {100, 100, 200, 200});
    view.gameObject().addComponent<Mask>().showMaskGraphic = false;
    fill(view.gameObject(), "Inside", 20);
    fill(root, "After", 30);
    frame();
    std::vector<DrawCommand::Kind> kinds;
    const auto& cmds = renderer.lastFrame().commands();
    for (std::size_t i = 1; i < cmds.size(); ++i) kinds.push_back(cmds[i].kind);
    // The clip has to be closed before After is drawn, because After lies outside the view's rect
    // and would be cut away.
    EXPECT_EQ(kinds, (std::vector<DrawCommand::Kind>{DrawCommand::Kind::PushClip, DrawCommand::Kind::Fill,
                                                     DrawCommand::Kind::PopClip, DrawCommand::Kind::Fill}));
    EXPECT_EQ(shades(), (std::vector<int>{20, 30})) << "the hidden mask graphic is not drawn";
}
