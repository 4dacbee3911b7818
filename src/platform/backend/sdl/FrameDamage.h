// Which parts of the window a new frame changes, found by comparing its
// draw calls with the last frame's: whatever an unchanged call draws is on
// screen already, so only the areas of changed calls need drawing again.
//
// Promises: every pixel that can differ between the two frames lies in one
// of the rects (the old and the new area of each changed call, each cut by
// the clip in force, grown to whole pixels plus one for filtered edges);
// overlapping rects are merged, and more than `maxRects` become their
// bounding box. A call that `drawnWhole` names (a scaled picture, whose
// filtering shifts when it is cut) is never drawn in part: a rect that
// reaches into its area grows to cover all of it. Recorded clip calls mean "the clip in force is now dest"
// (PushClip) and "nothing clips" (PopClip), as the SDL renderer records them.
// Plain data in, plain data out: no SDL here.
#pragma once

#include <functional>
#include <vector>

#include "platform/media/DrawList.h"

namespace engine::sdl {

struct FrameDamage {
    std::vector<Rect> rects;  // window pixels, y up
    bool empty() const { return rects.empty(); }
    float area() const;
};

// The area each command of `list` may touch, cut by its clip; empty for clip commands.
std::vector<Rect> commandAreas(const DrawList& list);

using DrawnWhole = std::function<bool(const DrawCommand&)>;

FrameDamage frameDamage(const DrawList& before, const DrawList& after, int maxRects = 4,
                        const DrawnWhole& drawnWhole = nullptr);

}  // namespace engine::sdl
