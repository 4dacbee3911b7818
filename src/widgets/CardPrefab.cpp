/*
 * Assembles a card from nested objects, wires the parts into its UICard and, for draggable cards,
 * routes pointer events to it. Children are created back to front: frame, then tile with word and
 * picture, then badge. Frame and badge start disabled, to be switched on together by the card's
 * lock display. When the style brings no badge picture, one is rasterized on the CPU and uploaded
 * as a texture.
 */
#include "widgets/CardPrefab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/media/Media.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "widgets/AnimationDrop.h"
#include "widgets/DragUIPassive.h"
#include "widgets/UICard.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Projects p onto the line through a and b and clamps the result to the segment, so a point beyond
// an end is measured to that end. With a = (0,0) and b = (10,0), p = (5,3) gives t = 0.5 and
// distance 3; p = (14,3) gives t = 1.4, clamped to 1, and distance 5. The ends must differ, as the
// squared length is the divisor.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / ab.sqrMagnitude(), 0.f, 1.f);
    return std::sqrt((ap - ab * t).sqrMagnitude());
}

}  // namespace

UICard& MakeCard(GameObject& parent, const std::string& name, const CardStyle& style) {
    GameObject& card = GameObject::create(name, &parent);
    card.rect().sizeDelta = style.size;
    engine::Image& slot = card.addComponent<engine::Image>();
    slot.color = style.slotColor;
    slot.cornerRadius = style.cornerRadius;

    engine::Image& frame = GameObject::createStretched("frame", card, 0).addComponent<engine::Image>();
    frame.color = style.frameColor;
    frame.cornerRadius = style.cornerRadius;
    // Frame, face, picture and badge all refuse raycasts, so that they do not take presses from
    // the slot, whose object carries the event router.
    frame.raycastTarget = false;
    frame.setEnabled(false);

    GameObject& tile = GameObject::createStretched("tile", card, style.frameWidth);
    engine::Image& face = tile.addComponent<engine::Image>();
    face.color = style.faceColor;
    // The face lies frameWidth inside the plate, so its radius shrinks by as much to keep the
    // border even around the corners: 30 - 9 = 21. The floor of 0 covers a border wider than the
    // radius.
    face.cornerRadius = std::max(0.f, style.cornerRadius - style.frameWidth);
    face.raycastTarget = false;
    engine::Text& word =
        engine::addLabel(tile, "", style.fontSize, style.textColor, engine::TextAnchor::MiddleCenter, style.font);
    word.minFontSize = style.minFontSize;
    // The word keeps clear of the badge's corner, shrinking or breaking instead.
    const float badgeReach = style.checkSize * (0.5f + style.checkInset) - style.frameWidth;
    // The badge reaches 56 * (0.5 + 0.1) = 33.6 units into the card by default; the tile itself
    // starts 9 units in, which leaves 24.6 to keep clear.
    word.keepClearTopRight = {std::max(0.f, badgeReach), std::max(0.f, badgeReach)};
    AnimationDrop& drop = tile.addComponent<AnimationDrop>();

    engine::Image& picture =
        GameObject::createStretched("picture", tile, style.pictureInset).addComponent<engine::Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;

    GameObject& checkObject = GameObject::create("check", &card);
    engine::RectTransform& c = checkObject.rect();
    c.anchorMin = c.anchorMax = {1, 1};
    c.pivot = {0.5f, 0.5f};
    c.anchoredPosition = {-style.checkSize * style.checkInset, -style.checkSize * style.checkInset};
    c.sizeDelta = {style.checkSize, style.checkSize};
    engine::Image& check = checkObject.addComponent<engine::Image>();
    check.sprite = style.checkSprite ? style.checkSprite
                                     : MakeCheckMarkSprite(static_cast<int>(style.checkSize), style.frameColor);
    check.preserveAspect = true;
    // White leaves the sprite's own colours unchanged. Without a sprite the image is tinted
    // instead, and the radius of half its size turns the square into a plain disc.
    check.color = check.sprite ? Color::white() : style.frameColor;
    check.cornerRadius = style.checkSize / 2;
    check.raycastTarget = false;
    check.setEnabled(false);

    DragUIPassive& drag = card.addComponent<DragUIPassive>();
    UICard& ui = card.addComponent<UICard>();
    ui.frame = &frame;
    ui.picture = &picture;
    ui.check = &check;
    ui.cardText = &word;
    // Has to be set here: UICard's own lookup searches the picture's object, while the drop sits
    // on the tile.
    ui.animDrop = &drop;
    ui.dragUI = &drag;

    if (style.draggable) {
        engine::EventTrigger& router = card.addComponent<engine::EventTrigger>();
        router.addEntry(engine::PointerEventKind::BeginDrag, ui, &UICard::DragStart);
        router.addEntry(engine::PointerEventKind::Drag, ui, &UICard::Drag);
        router.addEntry(engine::PointerEventKind::EndDrag, ui, &UICard::DragEnded);
    }
    return ui;
}

// Works out two coverages per pixel: the disc's becomes alpha, the tick's blends the colour from
// `disc` towards white. Pixels are stored row by row, four bytes each.
engine::SpritePtr MakeCheckMarkSprite(int pixels, Color disc) {
    engine::Renderer* renderer = engine::Media::renderer();
    if (!renderer || pixels <= 0) return nullptr;

    const float n = static_cast<float>(pixels);
    const Vec2 centre{n / 2, n / 2};
    // The stroke of the check, in pixels from the top-left corner.
    const Vec2 a{n * 0.28f, n * 0.52f}, b{n * 0.44f, n * 0.68f}, d{n * 0.73f, n * 0.36f};
    // Half the line's width: at 56 pixels it is 4.2, so the tick is fully white up to 3.7 from its
    // centre line and gone at 4.7.
    const float stroke = n * 0.075f;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pixels) * pixels * 4);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            // Coverage with one pixel of soft edge.
            float discCover = std::clamp(n / 2 - std::sqrt((p - centre).sqrMagnitude()), 0.f, 1.f);
            float tick = std::min(distanceToSegment(p, a, b), distanceToSegment(p, b, d));
            float tickCover = std::clamp(stroke - tick + 0.5f, 0.f, 1.f);
            Color c{disc.r + (1 - disc.r) * tickCover, disc.g + (1 - disc.g) * tickCover,
                    disc.b + (1 - disc.b) * tickCover, discCover * disc.a};
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * pixels + x) * 4];
            // Adding 0.5 rounds to nearest, since the cast drops the fraction: 0.98 * 255 = 249.9
            // becomes 250, not 249.
            px[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5f);
            px[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
            px[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5f);
            px[3] = static_cast<std::uint8_t>(c.a * 255 + 0.5f);
        }
    }
    engine::TexturePtr texture = renderer->createTexture(pixels, pixels, rgba.data());
    if (!texture) return nullptr;
    return engine::Sprite::whole(texture, "check mark");
}
