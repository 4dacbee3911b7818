// The window as the game sees it, and the main camera that converts between
// screen pixels (from the bottom-left corner) and world points.
//
// The canvas scaler sets `scale` and `offset` whenever the window changes:
// world = (screen - offset) / scale.
#pragma once

#include "platform/core/Math.h"

namespace engine {

struct Screen {
    int width = 540;   // pixels
    int height = 960;  // pixels
    float dpi = 96;    // dots per inch; 0 when the system cannot tell
    float scale = 0.5f;
    Vec2 offset;

    Vec3 screenToWorld(Vec3 p) const { return {(p.x - offset.x) / scale, (p.y - offset.y) / scale, p.z}; }
    Vec3 worldToScreen(Vec3 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y, p.z}; }
};

}  // namespace engine
