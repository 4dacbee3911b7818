/*
 * Builds the widget trees of the level and pack screens in code and hands each label, image and
 * button to the component that drives it. Measures are fractions of the requested size, so a
 * widget scales as a whole. Art comes first: MakeLevelButtonArt makes the sprites, the template
 * takes the normal one, and SetUpLevelButtons passes both to the grid, which swaps them as levels
 * unlock. Pack buttons use no sprites and are layered from plain rounded images.
 */
#include "menus/MenuPrefabs.h"

#include <string>

#include "menus/MenuArt.h"
#include "menus/UILevelButton.h"
#include "menus/UILevelButtonManager.h"
#include "menus/UILevelPack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Stretched over a horizontal band of the parent, from `bottom` to `top` (fractions).
void Band(GameObject& object, float bottom, float top, float sideInset) {
    // The anchors set the height as a share of the parent, while the negative sizeDelta trims the
    // width by sideInset at each end. With a parent 880 wide and an inset of 75, the band is 730
    // wide.
    auto& r = object.rect();
    r.anchorMin = {0, bottom};
    r.anchorMax = {1, top};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {-2 * sideInset, 0};
    r.anchoredPosition = {0, 0};
}

engine::Text& Label(GameObject& object, int size, Color color) {
    auto& text = engine::addLabel(object, "", size, color, engine::TextAnchor::MiddleCenter, engine::Font::bold());
    text.wrap = false;
    return text;
}

const Color kLockedLook = Color::rgb255(240, 240, 240);

// A rounded image over the part of `parent` between the anchors; it lets pointers through.
engine::Image& Stretched(GameObject& parent, const std::string& name, Vec2 min, Vec2 max, Color color, float round) {
    GameObject& o = GameObject::create(name, &parent);
    o.rect().anchorMin = min;
    o.rect().anchorMax = max;
    o.rect().sizeDelta = {0, 0};
    auto& image = o.addComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = round;
    // These images are decoration inside a button; as pointer targets they could take the press
    // meant for the card beneath.
    image.raycastTarget = false;
    return image;
}

}  // namespace

LevelButtonArt MakeLevelButtonArt(int pixels) {
    return {MakeTileSprite(pixels, PlayableTileColors(), "levelNormal"),
            MakeTileSprite(pixels, LockedTileColors(), "levelLocked")};
}

UILevelButton& MakeLevelButtonTemplate(GameObject* parent, const LevelButtonArt& art, Vec2 size) {
    GameObject& root = GameObject::create("LevelButton", parent);
    // Copies are made from this inactive object, so whoever instantiates it must activate them;
    // UILevelButtonManager::Rebuild does so for the buttons it keeps.
    root.setActive(false);
    root.rect().sizeDelta = size;

    auto& tile = root.addComponent<engine::Image>();
    tile.sprite = art.normal;
    tile.preserveAspect = true;
    // Without drawn art the tile is a plain rounded square.
    tile.cornerRadius = size.y * 0.2f;
    // Tinted only when there is no sprite, so that drawn art keeps its own colours.
    if (!art.normal) tile.color = Color::rgb255(94, 110, 240);

    auto& button = root.addComponent<engine::Button>();
    button.targetGraphic = &tile;
    // The locked picture carries its own look; a faint shade is enough.
    button.disabledColor = kLockedLook;

    // Centred on the tile's face, above its lip.
    GameObject& number = GameObject::createStretched("Number", root, {size.x * 0.08f, size.y * 0.1f});
    // DrawLevelTile makes the lip 0.06 of the tile, which puts the face's centre 0.03 above the
    // middle. This shift has to follow if the lip changes; for a 180 tile it is 5.4 units.
    number.rect().anchoredPosition = {0, size.y * 0.03f};
    auto& label = Label(number, static_cast<int>(size.y * 0.42f), Color::white());
    label.text = std::to_string(1);

    auto& levelButton = root.addComponent<UILevelButton>();
    levelButton.buttonText = &label;
    levelButton.buttonGraphic = &tile;
    levelButton.button = &button;
    button.onClick.addListener(levelButton, &UILevelButton::OnClick);
    return levelButton;
}

// The template must carry a UILevelButton, or the grid throws when it adds its first button.
void SetUpLevelButtons(UILevelButtonManager& grid, GameObject& buttonTemplate, const LevelButtonArt& art) {
    grid.levelButtonTemplate = &buttonTemplate;
    grid.levelNormal = art.normal;
    grid.levelLocked = art.locked;
}

UILevelPack& MakePackButton(GameObject& container, Vec2 size) {
    GameObject& root = GameObject::create("PackButton", &container);
    root.rect().sizeDelta = size;
    const float radius = size.y * 0.22f;
    const float lip = size.y * 0.05f;

    // The card stands on a darker lip, like the level tiles.
    auto& base = root.addComponent<engine::Image>();
    base.color = Color::rgb255(214, 204, 190);
    base.cornerRadius = radius;

    // Insetting by half a lip and moving up by the same amount keeps the top edges level and
    // leaves the whole lip showing below. At height 250 the lip is 12.5, so both values are 6.25.
    GameObject& face = GameObject::createStretched("Face", root, {0, lip / 2});
    face.rect().anchoredPosition = {0, lip / 2};
    auto& card = face.addComponent<engine::Image>();
    card.color = Color::white();
    card.cornerRadius = radius;

    auto& button = root.addComponent<engine::Button>();
    button.targetGraphic = &card;

    // The side inset follows the card's height, not its width, and is shared by the three text
    // rows and the chevron, so they stay in line: 75 units at height 250.
    const float side = size.y * 0.3f;
    GameObject& name = GameObject::create("Name", &face);
    Band(name, 0.5f, 0.96f, side);
    auto& nameLabel = Label(name, static_cast<int>(size.y * 0.32f), Color::rgb255(38, 50, 56));

    GameObject& difficulty = GameObject::create("Difficulty", &face);
    Band(difficulty, 0.3f, 0.54f, side);
    auto& difficultyLabel = Label(difficulty, static_cast<int>(size.y * 0.18f), Color::rgb255(120, 144, 156));

    // How far the player is: a bar over the left of the bottom row, the count to its right.
    GameObject& row = GameObject::create("Progress", &face);
    Band(row, 0.08f, 0.28f, side);
    const float round = size.y * 0.04f;
    // The track fills 68% of the row's width and the middle 40% of its height; the count starts at
    // 70%, which leaves a small gap between them.
    engine::Image& track = Stretched(row, "Track", {0, 0.3f}, {0.68f, 0.7f}, Color::rgb255(226, 222, 214), round);
    // The bar starts with no width, as both its horizontal anchors are 0. Being a child of the
    // track, it would fill half the track with a right anchor of 0.5.
    engine::Image& bar = Stretched(track.gameObject(), "Bar", {0, 0}, {0, 1}, Color::rgb255(76, 186, 120), round);
    GameObject& count = GameObject::create("Count", &row);
    count.rect().anchorMin = {0.7f, 0};
    count.rect().sizeDelta = {0, 0};
    count.rect().anchorMax = {1, 1};
    auto& countLabel = Label(count, static_cast<int>(size.y * 0.16f), Color::rgb255(96, 112, 124));

    // A chevron says the card opens something.
    GameObject& chevron = GameObject::create("Chevron", &face);
    chevron.rect().anchorMin = {1, 0};
    chevron.rect().anchorMax = {1, 1};
    // Both horizontal anchors lie on the face's right edge, so sizeDelta is the actual width here,
    // and the negative offset moves the sign inwards.
    chevron.rect().sizeDelta = {side, 0};
    chevron.rect().anchoredPosition = {-side * 0.6f, 0};
    Label(chevron, static_cast<int>(size.y * 0.4f), Color::rgb255(176, 190, 197)).text = "\u203A";

    // UILevelPack gets the bar as an object, not as an image, because its length is a matter of
    // the rect. The lip and the chevron are not handed over and stay as built.
    auto& pack = root.addComponent<UILevelPack>();
    pack.packName = &nameLabel;
    pack.difText = &difficultyLabel;
    pack.progressText = &countLabel;
    pack.progressBar = &bar.gameObject();
    button.onClick.addListener(pack, &UILevelPack::onClick);
    return pack;
}
