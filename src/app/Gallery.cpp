/*
 * Lays out a page of widgets in code at fixed canvas coordinates, with y growing upwards from the
 * banner to the title. registerGalleryScene() only hands build() to the engine; build() makes the
 * event system and the canvas root, then passes the root to one function per section. Those
 * functions also attach the small components that give the page its life: a click counter, a ball
 * that moves to and fro, a banner that replays and a grid that sizes itself. The components get
 * their references and ranges through public members set right after they are added.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace app {

using namespace engine;

namespace {

const Color kPanel = Color::rgb255(44, 48, 62);
const Color kAccent = Color::rgb255(86, 156, 214);
const Color kInk = Color::rgb255(236, 238, 244);

// Shows how often the gallery's button was clicked.
class ClickCounter : public ComponentOf<ClickCounter> {
public:
    // Set by buttons() once the buttons exist. While it is empty, clicked() still counts and just
    // leaves the text alone.
    Ref<Text> label;
    int clicks = 0;
    void clicked() {
        ++clicks;
        if (label) label->text = "Clicks: " + std::to_string(clicks);
    }
    void fields(FieldVisitor& v) override { v("label", label)("clicks", clicks); }
};

// Slides its object from one end of a track to the other and back, for ever.
class Shuttle : public ComponentOf<Shuttle> {
public:
    float from = 0, to = 0, seconds = 1.5f;
    void start() override {
        Tweens::init();
        go(true);
    }
    void onDestroy() override {
        // Set before the kill, because killing the tween runs its callback, which would otherwise
        // start a new leg on a component that is going away.
        stopping = true;
        tween.kill();
    }
    void fields(FieldVisitor& v) override { v("from", from)("to", to)("seconds", seconds); }

private:
    void go(bool forward) {
        GameObject& o = gameObject();
        // Only x changes: the end point takes its y from where the object is when the leg starts.
        Vec3 end{forward ? to : from, o.rect().anchoredPosition.y, 0};
        // Both lambdas hold a plain reference to the object, so the tween must not outlive it;
        // setLink() ties the two together.
        tween = Tweens::to(
                    [&o] {
                        return Vec3{o.rect().anchoredPosition, 0};
                    },
                    [&o](Vec3 v) { o.rect().anchoredPosition = v.xy(); }, end, seconds)
                    .setEase(Ease::InOutQuad)
                    .setLink(o)
                    .onKill([this, forward, ref = Ref<Shuttle>(this)] {
                        // Each leg starts the next one in the other direction. The Ref is tested
                        // first, since `stopping` and go() belong to this component and may be
                        // touched only while it lives. If the component is inactive or disabled at
                        // this moment the chain ends, as only start() and this callback call go().
                        if (ref && !stopping && ref->isActiveAndEnabled()) go(!forward);
                    });
    }
    Tween tween;
    bool stopping = false;
};

// Replays the praise banner's animation every few seconds.
class BannerLoop : public ComponentOf<BannerLoop> {
public:
    Ref<Animator> animator;
    float every = 2.5f;
    void start() override {
        // The name must match the one motion() passes to addState(), or the hash finds no state to
        // play.
        int hash = Animator::StringToHash("Base Layer.ColumnComplete");
        invokeRepeating(
            [this, hash] {
                if (animator) animator->Play(hash, 0, 0);
            },
            0, every);
    }
    void fields(FieldVisitor& v) override { v("animator", animator)("every", every); }
};

// Keeps the scrolled grid as tall as its rows.
class FitGridHeight : public ComponentOf<FitGridHeight> {
public:
    void update() override {
        auto* grid = gameObject().getComponent<GridLayoutGroup>();
        if (!grid) return;
        Vec2 size = gameObject().rectSize();
        float h = grid->preferredHeight();
        // The height is written only when it differs, so a grid that already fits is left alone.
        // The width is passed back unchanged.
        if (h > 0 && h != size.y) gameObject().setSize({size.x, h});
    }
    // Repeats the test of update(), so frames are asked for only while there is a height left to
    // correct. The two conditions have to change together.
    bool needsFrames() const override {
        auto* grid = gameObject().getComponent<GridLayoutGroup>();
        float h = grid ? grid->preferredHeight() : 0;
        return h > 0 && h != gameObject().rectSize().y;
    }
};

// An object placed by its lower-left corner inside its parent (canvas units).
GameObject& place(GameObject& parent, const std::string& name, Rect r) {
    return GameObject::createInRect(name, parent, r);
}

Text& label(GameObject& parent, const std::string& text, int size, TextAnchor align = TextAnchor::MiddleCenter,
            float inset = 8) {
    return addLabel(GameObject::createStretched("Label", parent, inset), text, size, kInk, align);
}

// Answers the Image rather than its object, so that callers can go on to set a sprite, or reach
// the object to add children and components.
Image& panel(GameObject& parent, const std::string& name, Rect r, Color c, float radius) {
    Image& i = place(parent, name, r).addComponent<Image>();
    i.color = c;
    i.cornerRadius = radius;
    return i;
}

// A white rounded square drawn in code, sliced nine ways so that any box keeps round corners.
SpritePtr roundedSprite() {
    // Without a renderer there is nothing to make a texture with; the caller's image then simply
    // has no sprite.
    Renderer* r = Media::renderer();
    if (!r) return nullptr;
    const int n = 48, radius = 16;
    // All four channels start at 255, so the loop below has to write only the alpha byte of each
    // pixel.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // How far the pixel's centre lies inside a corner band, or 0 in the middle. With n =
            // 48 and radius = 16, column 0 gives 15.5, columns 16 to 31 give 0 and column 47 gives
            // 15.5 again.
            float dx = std::max({radius - x - 0.5f, x + 0.5f - (n - radius), 0.f});
            float dy = std::max({radius - y - 0.5f, y + 0.5f - (n - radius), 0.f});
            float d = std::sqrt(dx * dx + dy * dy);
            // The half pixel softens the edge of the arc. At the middle of a side d is 15.5, so a
            // is 1; at the very corner d is about 21.9, so a is 0.
            float a = clamp01(radius - d + 0.5f);
            px[static_cast<std::size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255);
        }
    SpritePtr s = Sprite::whole(r->createTexture(n, n, px.data()), "rounded");
    // The border equals the radius, which puts each arc wholly inside a corner slice: the 48
    // pixels split into 16 + 16 + 16, and only the plain middle is stretched.
    if (s) s->border = {radius, radius, radius, radius};
    return s;
}

void buttons(GameObject& root) {
    GameObject& counterObject = GameObject::create("Counter", &root);
    ClickCounter& counter = counterObject.addComponent<ClickCounter>();
    // One row per button state. showPressed is for the look alone; that button still takes clicks.
    struct ButtonCase {
        const char* name;
        const char* caption;
        bool interactable;
        bool showPressed;
    };
    const ButtonCase buttonCases[] = {{"Normal", "Press me", true, false},
                                      {"Pressed", "Pressed look", true, true},
                                      {"Disabled", "Disabled", false, false}};
    float x = 60;
    for (const ButtonCase& s : buttonCases) {
        Image& image = panel(root, s.name, {x, 1640, 300, 120}, kAccent, 24);
        Button& b = image.gameObject().addComponent<Button>();
        b.interactable = s.interactable;
        // Shows the pressed colour at rest, without anyone holding the button down.
        if (s.showPressed) b.normalColor = b.pressedColor;
        b.onClick.addListener(counter, &ClickCounter::clicked);
        label(image.gameObject(), s.caption, 44);
        // A width of 300 and a gap of 30 put the three buttons at x = 60, 390 and 720.
        x += 330;
    }
    GameObject& clicks = place(root, "Clicks", {60, 1570, 960, 60});
    counter.label = &label(clicks, "Clicks: 0", 36, TextAnchor::MiddleLeft, 0);
}

void texts(GameObject& root) {
    // Long words on purpose: each label must shrink to fit its box, never cut.
    const char* lines[] = {
        "English: Congratulations, column complete!",  "Deutsch: Donaudampfschifffahrtsgesellschaft",
        "Français: Félicitations, colonne terminée !", "Italiano: Complimenti, precipitevolissimevolmente!",
        "Español: ¡Enhorabuena! Columna completada",   "Português: Parabéns, inconstitucionalissimamente!",
    };
    float y = 1460;
    for (const char* line : lines) {
        Image& box = panel(root, "TextBox", {40, y, 520, 76}, kPanel, 12);
        label(box.gameObject(), line, 40, TextAnchor::MiddleLeft);
        // A height of 76 and a gap of 10; the sixth box ends up at y = 1030.
        y -= 86;
    }
}

void pictures(GameObject& root) {
    Image& frame = panel(root, "EmojiFrame", {600, 1250, 210, 210}, kPanel, 20);
    SpriteAtlasPtr atlas = Media::loadAtlas("Atlases/ImgBasePack");
    // A missing atlas and an empty one both give no sprite, so front() is never called on an empty
    // list and both cases take the fallback below.
    SpritePtr emoji = atlas && atlas->spriteCount() > 0 ? atlas->sprites().front() : nullptr;
    if (emoji) {
        Image& picture = GameObject::createStretched("Emoji", frame.gameObject(), 16).addComponent<Image>();
        picture.sprite = emoji;
        picture.preserveAspect = true;
        picture.raycastTarget = false;
    } else {
        Log::warning("gallery: no picture atlas; the emoji is left out");
        label(frame.gameObject(), "no atlas", 32);
    }

    Image& rounded = panel(root, "Rounded", {830, 1250, 210, 210}, Color::rgb255(214, 120, 86), 40);
    label(rounded.gameObject(), "rounded", 34);

    // The corner radius is 0 because the round corners come from the sliced sprite.
    Image& sliced = panel(root, "NineSlice", {600, 960, 440, 260}, Color::rgb255(120, 180, 110), 0);
    sliced.sprite = roundedSprite();
    sliced.type = Image::Type::Sliced;
    label(sliced.gameObject(), "Nine-slice panel: the corners keep their size", 38, TextAnchor::MiddleCenter, 24);
}

void scrollView(GameObject& root) {
    Image& view = panel(root, "ScrollView", {40, 380, 1000, 540}, kPanel, 0);
    view.gameObject().addComponent<Mask>();
    ScrollRect& scroll = view.gameObject().addComponent<ScrollRect>();
    scroll.horizontal = false;

    GameObject& content = GameObject::create("Grid", &view.gameObject());
    // Anchor and pivot all sit at the top left corner, so the content hangs from the top of the
    // view and extends downwards.
    content.rect().anchorMin = content.rect().anchorMax = {0, 1};
    content.rect().pivot = {0, 1};
    // The height of 100 is only a start; FitGridHeight replaces it. Five columns need 5 * 176 + 4
    // * 16 + 2 * 20 = 984 of the 1000 units of width, and the 100 cells make 20 rows: 20 * 120 +
    // 19 * 16 + 2 * 20 = 2744 units, far more than the view's 540.
    content.rect().sizeDelta = {1000, 100};
    GridLayoutGroup& grid = content.addComponent<GridLayoutGroup>();
    grid.constraintCount = 5;
    grid.cellSize = {176, 120};
    grid.spacing = {16, 16};
    grid.padding = {20, 20, 20, 20};
    content.addComponent<FitGridHeight>();
    for (int i = 0; i < 100; ++i) {
        GameObject& cell = GameObject::create("Cell" + std::to_string(i + 1), &content);
        Image& image = cell.addComponent<Image>();
        image.color = i % 2 ? Color::rgb255(70, 78, 100) : Color::rgb255(60, 66, 86);
        image.cornerRadius = 14;
        label(cell, std::to_string(i + 1), 48);
    }
    scroll.content = &content;
    scroll.viewport = &view.gameObject();
}

void motion(GameObject& root) {
    GameObject& track = panel(root, "Track", {40, 270, 1000, 90}, kPanel, 45).gameObject();
    // Placed in the track's own coordinates: 5 units above and below the ball fill the track's
    // height of 90. The radii of 45 and 40 are half of each height, which makes a pill and a
    // circle.
    Image& ball = panel(track, "Shuttle", {10, 5, 80, 80}, Color::rgb255(255, 196, 64), 40);
    Shuttle& shuttle = ball.gameObject().addComponent<Shuttle>();
    shuttle.from = 10;
    // The ball is 80 wide, so 910 leaves 10 units at the right end, as `from` does at the left.
    shuttle.to = 910;

    GameObject& holder = place(root, "BannerHolder", {240, 60, 600, 180});
    GameObject& banner = GameObject::create("Banner", &holder);
    banner.rect().sizeDelta = {560, 150};
    Image& back = banner.addComponent<Image>();
    back.color = Color::rgb255(214, 86, 120);
    back.cornerRadius = 30;
    label(banner, "GREAT!", 90);
    Animator& animator = banner.addComponent<Animator>();
    // Without the clip the banner stays as a still picture, since the animator gets no state.
    if (AnimationClipPtr clip = AnimationClip::load("ColumnComplete"))
        animator.addState("Base Layer.ColumnComplete", clip);
    holder.addComponent<BannerLoop>().animator = &animator;
}

void build() {
    // A separate object outside the canvas root.
    GameObject::create("EventSystem").addComponent<EventSystem>();
    GameObject& root = GameObject::create("Gallery");
    root.addComponent<Canvas>();
    GameObject& title = place(root, "Title", {40, 1790, 1000, 100});
    label(title, "Widget gallery", 72, TextAnchor::MiddleCenter, 0);
    buttons(root);
    texts(root);
    pictures(root);
    scrollView(root);
    motion(root);
}

}  // namespace

void registerGalleryScene(Engine& engine) { engine.registerScene(kGalleryScene, build); }

}  // namespace app
