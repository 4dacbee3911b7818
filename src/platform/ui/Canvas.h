// A screen-space canvas: the component on each screen's root object.
//
// Every canvas is kReferenceWidth × kReferenceHeight world units (portrait),
// its root rect covering (0, 0) to (1080, 1920). The main camera fits that
// area into the window as large as it goes, centred, with bars outside it
// (letterbox); Screen::scale and offset hold that mapping and are refreshed
// every frame from the window's pixel size, so HiDPI windows draw at their
// full pixel count.
//
// Drawing order: canvas roots in root order; within one, an object before
// its children, children in sibling order; on one object, its graphics in
// component order. Pointer hits go the other way: the last drawn is on top.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Screen.h"

namespace engine {

class Button;
class GameObject;
class Graphic;

struct ScreenMapping {
    float scale = 1;
    Vec2 offset;
};

// One drawn graphic with the clip (world units) that masks put on it.
struct CanvasItem {
    Graphic* graphic = nullptr;
    bool clipped = false;
    Rect clip;
    bool showsGraphic = true;  // false for a mask that hides its own graphic
};

class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    static ScreenMapping mappingFor(int pixelWidth, int pixelHeight);
    // Sets the main camera's mapping from the screen's pixel size.
    static void updateScreen(Screen& screen);
    // The world rect of the canvas area.
    static Rect area() { return {0, 0, kReferenceWidth, kReferenceHeight}; }

    // Every graphic that is drawn this frame, in drawing order.
    static std::vector<CanvasItem> collect();
    // The last active, enabled canvas root in root order (drawn on top), or null.
    static Canvas* topmost();

    // The arrow keys move the keyboard's focus ring over this canvas's
    // buttons; off where the screen uses the arrows itself (the board).
    bool arrowNavigation = true;
    // The screen's main button, which the first arrow key focuses (Play, the
    // first pack, the first unsolved level); null: the first button drawn.
    Ref<Button> mainButton;

    void awake() override;

    // Puts the root's rect over the canvas area (a canvas below another object is left alone).
    void fitRoot();
};

}  // namespace engine
