// A text label: UTF-8 text in a font, size and colour, aligned and wrapped
// inside its rect. Text that does not fit shrinks (down to minFontSize) until
// it does; it is never cut off.
//
// fontSize is in canvas units; the label is laid out for the window's pixel
// size each time its text, box or the window changes. addLabel makes one in
// a single call, so every screen's labels are set up the same way.
#pragma once

#include <string>

#include "platform/media/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
public:
    std::string text;
    Font font;
    int fontSize = 40;
    int minFontSize = 2;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // The top-right corner of the box the lines keep clear of (a badge's place); none when zero.
    Vec2 keepClearTopRight;

    // The layout the label draws now (computed if needed), in canvas units.
    const TextLayout& layout();
    // The size the text is drawn at after shrinking, in canvas units.
    float shownFontSize() { return layout().size; }
    // How layout() measures text now, for laying out other texts as this label would.
    MeasureText measure();

    // How every label sets its broken lines: the typography of the language
    // the game's texts are in, set by whoever loads that language.
    static void setTypography(Typography typography);
    static Typography typography();

    void draw(UIDrawContext& ctx) override;
    void fields(FieldVisitor& v) override;

private:
    struct Key {
        std::string text;
        Font font;
        int fontSize = 0, minFontSize = 0;
        bool wrap = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0, unit = 0;
        Vec2 box, keepClear;
        Typography typography;
        bool operator==(const Key&) const = default;
    };
    const TextLayout& layoutFor(Renderer* renderer, float unit);
    // Window pixels per canvas unit of this label.
    float unitNow();
    Key key_;
    bool cached_ = false;
    TextLayout layout_;
};

// Puts a label on `object`. A label never catches the pointer: a press on it
// belongs to the button or row underneath.
Text& addLabel(GameObject& object, const std::string& text, int size, Color color, TextAnchor alignment,
               Font font = {});

}  // namespace engine
