// The game's look in one place: the palette, the type scale, the spacing
// grid, and small makers for the widgets every screen is built from.
//
// All sizes are canvas units on the 1080 × 1920 portrait canvas; spacing is
// a multiple of Theme::unit.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class TranstatedText;

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

struct Theme {
    static constexpr float unit = 24;  // the spacing grid

    // Type scale.
    static constexpr int title = 132;
    static constexpr int heading = 72;
    static constexpr int button = 56;
    static constexpr int body = 46;
    static constexpr int small = 36;
    static constexpr int smallest = 28;  // no label shrinks below this

    static constexpr float radius = 36;      // panels and buttons
    static constexpr float cardRadius = 28;  // cards and level tiles

    // Palette.
    static Color background() { return Color::rgb255(30, 39, 64); }
    static Color panel() { return Color::rgb255(46, 58, 94); }
    static Color card() { return Color::rgb255(255, 248, 236); }
    static Color ink() { return Color::rgb255(38, 42, 58); }       // text on light tiles
    static Color paper() { return Color::rgb255(250, 247, 240); }  // text on dark ground
    static Color muted() { return Color::rgb255(170, 180, 205); }
    static Color primary() { return Color::rgb255(255, 183, 38); }  // the main action
    static Color secondary() { return Color::rgb255(74, 92, 140); }
    static Color success() { return Color::rgb255(76, 186, 120); }
    static Color danger() { return Color::rgb255(232, 93, 80); }
    static Color overlay() { return {0.05f, 0.07f, 0.12f, 0.8f}; }
    static Color easy() { return Color::rgb255(92, 205, 120); }
    static Color medium() { return Color::rgb255(255, 183, 38); }
    static Color hard() { return Color::rgb255(240, 96, 84); }
    static Color picked() { return Color::rgb255(84, 200, 255); }  // the card the keyboard holds
};

enum class ButtonStyle { Primary, Secondary, Danger, Flat };

// A child rect placed by anchors: `anchor` is both anchorMin and anchorMax
// (a point of the parent), `pivot` the point of the child that sits there.
GameObject& node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
// A child that fills its parent, less a margin on every side.
GameObject& fill(GameObject* parent, const std::string& name, float margin = 0);

engine::Image& paint(GameObject& object, Color color, float cornerRadius = 0);
// A plain label (no translation); it lets pointers through.
engine::Text& label(GameObject& object, const std::string& text, int size, Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
// A label that shows the translation of `key` and follows the language.
TranstatedText& translated(GameObject& object, const std::string& key, int size, Color color,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false,
                           bool upper = false);

// A rounded button with a translated caption (empty key: no caption).
engine::Button& button(GameObject* parent, const std::string& name, const std::string& key, ButtonStyle style,
                       Vec2 anchor, Vec2 position, Vec2 size, int textSize = Theme::button);
// A round button that shows a picture of the atlas.
engine::Button& iconButton(GameObject* parent, const std::string& name, const std::string& spriteName,
                           ButtonStyle style, Vec2 anchor, Vec2 position, float diameter);
// An image that shows a picture of the atlas once it is loaded.
engine::Image& atlasPicture(GameObject& object, const std::string& spriteName);

// The full-canvas dimmed backdrop of an overlay (it swallows pointers meant
// for the screen below) and the panel in its middle.
GameObject& overlayPanel(GameObject& root, Vec2 size);
// Makes `root` a panel that holds the keyboard while open: `main` takes the
// focus when it opens, the back key presses `back`.
void holdKeyboard(GameObject& root, engine::Button& main, engine::Button* back);

Color fillColor(ButtonStyle style);
Color textColor(ButtonStyle style);

}  // namespace scenes
