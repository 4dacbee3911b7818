/*
 * Maps a world rect to window pixels by converting its x, y corner and multiplying its size by the
 * screen's scale.
 */
#include "platform/ui/Graphic.h"

namespace engine {

Rect worldToScreenRect(const Screen& screen, const Rect& world) {
    Vec3 a = screen.worldToScreen({world.x, world.y, 0});
    return {a.x, a.y, world.w * screen.scale, world.h * screen.scale};
}

}  // namespace engine
