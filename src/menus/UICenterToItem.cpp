/*
 * Turns a button's place in the level grid into a scroll position and applies it at once.
 * CenterOnItem brings the button's position into the content's space through world space, and
 * CenteredScrollPosition does the arithmetic on plain vectors. Rect sizes are read as they stand,
 * so layout has to be finished before the call.
 */
#include "menus/UICenterToItem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// NaN, which a collapsed rect produces (0 / 0, 0 × ∞), counts as 0, so the
// position never leaves the range.
float Clamp01(float v) {
    if (!(v >= 0)) return 0;
    return v > 1 ? 1 : v;
}

engine::Vec3 TransformPoint(const engine::GameObject* space, engine::Vec3 local) {
    if (!space) return local;
    return space->worldPosition() + space->lossyScale() * local;
}

engine::Vec3 InverseTransformPoint(const engine::GameObject& space, engine::Vec3 world) {
    engine::Vec3 d = world - space.worldPosition();
    engine::Vec3 s = space.lossyScale();
    // A zero scale on x or y gives 0 instead of dividing by zero; on z the offset passes through
    // unscaled.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : d.z};
}

}  // namespace

engine::Vec2 CenteredScrollPosition(engine::Vec2 h, engine::Vec2 c, engine::Vec2 p) {
    engine::Vec2 n;
    n.x = Clamp01(p.x / (c.x - h.x));
    // The content grows downward: a target lower in the grid has a more negative y.
    n.y = 1 - Clamp01(p.y / -(c.y - h.y));
    engine::Vec2 r{h.x / c.x, h.y / c.y};
    // The correction allows for the visible part. With a half mask of 400, content 2000 high and a
    // target at y = -800, n.y is 1 - 800/1600 = 0.5, r.y is 0.2 and the result is 0.6. A target at
    // the top gives 1.2, which the last clamp brings to 1.
    n.x = n.x - (1 - n.x) * r.x;
    n.y = n.y + n.y * r.y;
    return {Clamp01(n.x), Clamp01(n.y)};
}

void UICenterToItem::CenterOnItem(const engine::GameObject& target) {
    if (!MaskTransform || !_content) return;
    if (Log) engine::Log::info("Updating scrollrect for item: " + engine::Engine::describe(&target));
    engine::Vec2 h = MaskTransform->rectSize() * 0.5f;
    engine::Vec2 c = _content->rectSize();
    // anchoredPosition3D is relative to the target's parent, which need not be the content itself,
    // hence the detour through world space.
    engine::Vec3 p = InverseTransformPoint(*_content, TransformPoint(target.parent(), target.anchoredPosition3D()));
    engine::Vec2 s = target.rectSize();
    p = p + engine::Vec3{s.x * 0.25f, s.y * 0.25f, 0};
    engine::Vec2 n = CenteredScrollPosition(h, c, p.xy());
    if (Log)
        engine::Log::info("Target normalized position [" + engine::toString(n) + "]\n\t\t\t\t\tMask half size [" +
                          engine::toString(h) + "]\n\t\t\t\t\tContent size: [" + engine::toString(c) +
                          "]\n\t\t\t\t\tTarget relative position [" + engine::toString(p) + "]");
    if (_scrollRect) _scrollRect->setNormalizedPosition(n);
}

void UICenterToItem::fields(engine::FieldVisitor& v) {
    v("AnimTime", AnimTime)("Log", Log)("MaskTransform", MaskTransform)("_content", _content)("_scrollRect",
                                                                                              _scrollRect);
}
