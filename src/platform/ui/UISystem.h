// The UI's engine service: keeps the camera mapping in step with the window
// (Input phase), lays out dirty containers (Late phase) and draws the
// canvases (Render phase).
//
// A frame is recorded into a draw list and handed to the installed renderer
// only when it differs from the last one drawn, the window changed size, or
// the renderer was invalidated: an idle screen costs no drawing.
// Made on first use (a canvas's awake makes it); one per engine.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/media/DrawList.h"

namespace engine {

class GridLayoutGroup;

class UISystem {
public:
    UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem& get();

    // Outside the canvas area (the letterbox bars).
    Color barColor{0, 0, 0, 1};
    // The canvas area behind everything drawn.
    Color backgroundColor = Color::rgb255(24, 26, 34);
    // Colours of the keyboard focus ring and of the halos on both its sides.
    Color focusColor = Color::white();
    Color focusHalo = Color::rgb255(12, 16, 30, 220);

    // Records the frame and draws it when something changed; answers whether it drew.
    bool render();
    // The next render draws even if nothing changed.
    void requestRedraw() { redraw_ = true; }
    // The frame last recorded (drawn or not).
    const DrawList& recorded() const { return last_; }
    int framesDrawn() const { return framesDrawn_; }

    // Runs every dirty layout now (the Late phase does this each frame).
    void layout();
    void record(DrawList& list);
    // Grids lay out in the Late phase while enabled: they register here, in
    // the order they were enabled, so no frame searches the scene for them.
    void addGrid(GridLayoutGroup& grid);
    void removeGrid(GridLayoutGroup& grid);

private:
    // Between frames: 0 while a grid must lay out or a redraw was asked for.
    double nextWake() const;

    DrawList last_;
    std::vector<Ref<GridLayoutGroup>> grids_;
    bool redraw_ = true;
    int lastWidth_ = 0, lastHeight_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace engine
