/*
 * Builds widgets by stacking components on newly made objects: node and fill place a rect, paint
 * and label put a graphic on it, and the button makers join these with a Button and a child for
 * the caption or icon. The widget makers return a reference to what they made, so that a screen
 * builder can go on adjusting it. No state is kept here between calls.
 */
#include "scenes/Theme.h"

#include <algorithm>

#include "localization/TranstatedText.h"
#include "platform/ui/FocusScope.h"
#include "scenes/AtlasIcon.h"

namespace scenes {

using namespace engine;

GameObject& node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& o = GameObject::create(name, parent);
    // With both anchors on one point the rect does not stretch: sizeDelta is then its plain width
    // and height.
    o.rect().anchorMin = anchor;
    o.rect().anchorMax = anchor;
    o.rect().pivot = pivot;
    o.rect().anchoredPosition = position;
    o.rect().sizeDelta = size;
    return o;
}

GameObject& fill(GameObject* parent, const std::string& name, float margin) {
    return GameObject::createStretched(name, *parent, margin);
}

Image& paint(GameObject& object, Color color, float cornerRadius) {
    Image& image = object.addComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

// The lower limit does not exceed the size asked for: 56 may shrink to 28, while a label of 20
// stays at 20.
Text& label(GameObject& object, const std::string& text, int size, Color color, TextAnchor alignment, bool bold) {
    Text& t = addLabel(object, text, size, color, alignment, bold ? Font::bold() : Font());
    // Below this a label is no longer read on a small phone: it wraps instead.
    t.minFontSize = std::min(size, Theme::smallest);
    return t;
}

TranstatedText& translated(GameObject& object, const std::string& key, int size, Color color, TextAnchor alignment,
                           bool bold, bool upper) {
    // The raw key is the first text; the TranstatedText added next gets a pointer to this label so
    // that it can replace it.
    Text& t = label(object, key, size, color, alignment, bold);
    TranstatedText& tt = object.addComponent<TranstatedText>();
    tt.key = key;
    tt.text = &t;
    tt.toUpper = upper;
    return tt;
}

Color fillColor(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return Theme::primary();
        case ButtonStyle::Secondary:
            return Theme::secondary();
        case ButtonStyle::Danger:
            return Theme::danger();
        case ButtonStyle::Flat:
            return {1, 1, 1, 0.10f};
    }
    // Reached only by a value outside the enum, since each named style returns above.
    return Theme::secondary();
}

// The primary fill is light and takes dark text; the other fills get the pale one.
Color textColor(ButtonStyle style) { return style == ButtonStyle::Primary ? Theme::ink() : Theme::paper(); }

// Shared by both button makers, so that captioned and round buttons look alike when pressed or
// disabled.
static Button& makeButton(GameObject& o, Image& background) {
    Button& b = o.addComponent<Button>();
    b.targetGraphic = &background;
    b.pressedColor = Color::rgb255(210, 210, 210);
    b.disabledColor = Color::rgb255(150, 150, 150, 160);
    return b;
}

Button& button(GameObject* parent, const std::string& name, const std::string& key, ButtonStyle style, Vec2 anchor,
               Vec2 position, Vec2 size, int textSize) {
    GameObject& o = node(parent, name, anchor, {0.5f, 0.5f}, position, size);
    // Caps the corner at half the height: a button 60 high gets a radius of 30, one 120 high keeps
    // the full 36.
    Image& bg = paint(o, fillColor(style), std::min(Theme::radius, size.y / 2));
    Button& b = makeButton(o, bg);
    if (!key.empty()) {
        GameObject& caption = fill(&o, "Caption", Theme::unit / 2);
        translated(caption, key, textSize, textColor(style), TextAnchor::MiddleCenter, true);
    }
    return b;
}

Image& atlasPicture(GameObject& object, const std::string& spriteName) {
    Image& img = paint(object, {1, 1, 1, 0});  // invisible until the atlas gives it its picture
    img.preserveAspect = true;
    // The picture must not catch pointers: iconButton lays it over the button's own background,
    // which has to receive them.
    img.raycastTarget = false;
    object.addComponent<AtlasIcon>().spriteName = spriteName;
    return img;
}

Button& iconButton(GameObject* parent, const std::string& name, const std::string& spriteName, ButtonStyle style,
                   Vec2 anchor, Vec2 position, float diameter) {
    GameObject& o = node(parent, name, anchor, {0.5f, 0.5f}, position, {diameter, diameter});
    Image& bg = paint(o, fillColor(style), diameter / 2);
    Button& b = makeButton(o, bg);
    // A fifth of the diameter is left free on every side, so a button of 100 units shows a picture
    // of 60.
    GameObject& icon = fill(&o, "Icon", diameter * 0.2f);
    atlasPicture(icon, spriteName);
    return b;
}

GameObject& overlayPanel(GameObject& root, Vec2 size) {
    // The backdrop is made before its sibling, the panel, so that the panel is drawn on top of it.
    GameObject& dim = fill(&root, "Backdrop");
    paint(dim, Theme::overlay());
    GameObject& panel = node(&root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    paint(panel, Theme::panel(), Theme::radius);
    return panel;
}

// The FocusScope added here is what GameControl looks for as the topmost one when the back key is
// released; while it is open, the key goes to it and not to the screen switcher.
void holdKeyboard(GameObject& root, Button& main, Button* back) {
    FocusScope& scope = root.addComponent<FocusScope>();
    scope.defaultButton = &main;
    scope.backButton = back;
}

}  // namespace scenes
