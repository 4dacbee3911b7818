/*
 * Scrolls a content object inside a view by moving its world position, from drags, from direct
 * calls and from update(). offsetAfter() is the shared bounds check: it returns the correction
 * that would bring the content back to the view's edges, and dragging, revealing and settling
 * build on it. A drag places the content relative to where both started, while update() measures
 * its speed; after the release update() lets it glide or spring back. Code that jumps the content
 * clears hasPrev_, so the jump isn't measured as speed.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace engine {

namespace {

float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The visible overshoot grows ever more slowly and stays below viewSize: pulling 100 past the
    // edge of a 100-unit view shows about 35.5. The sign follows overStretching.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target`; `velocity` is carried between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // If the step would pass the target, it ends there with no speed left, so the spring doesn't
    // swing to the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float axisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void setAxisOf(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

GameObject* ScrollRect::viewObject() const {
    if (GameObject* v = viewport.get()) return v;
    return &gameObject();
}

Rect ScrollRect::viewBounds() const { return viewObject()->worldRect(); }

// The content's rect, grown to the view's size where it is smaller, around its pivot.
Rect ScrollRect::contentBounds() const {
    GameObject* c = content.get();
    if (!c) return {};
    Rect r = c->worldRect();
    Rect v = viewBounds();
    Vec2 pivot = c->rect().pivot;
    if (r.w < v.w) {
        float grow = v.w - r.w;
        r.x -= grow * pivot.x;
        r.w = v.w;
    }
    if (r.h < v.h) {
        float grow = v.h - r.h;
        // Growth is shared out by the pivot: content 60 high in a view of 100 grows by 40, and
        // with pivot y 1 all of it goes below, so short content stays at the top.
        r.y -= grow * pivot.y;
        r.h = v.h;
    }
    return r;
}

// Returns what must be added to delta to leave no gap at the view's edges, or zero on an axis that
// is fine or not scrollable. With the view at x 0 to 100 and content at 0 to 300, a delta of 20
// would open a gap on the left, so the offset is -20.
Vec2 ScrollRect::offsetAfter(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect c = contentBounds(), v = viewBounds();
    float minX = c.x + delta.x, maxX = c.x + c.w + delta.x;
    float minY = c.y + delta.y, maxY = c.y + c.h + delta.y;
    if (horizontal) {
        if (minX > v.x)
            offset.x = v.x - minX;
        else if (maxX < v.x + v.w)
            offset.x = v.x + v.w - maxX;
    }
    if (vertical) {
        if (maxY < v.y + v.h)
            offset.y = v.y + v.h - maxY;
        else if (minY > v.y)
            offset.y = v.y - minY;
    }
    return offset;
}

void ScrollRect::moveContentWorld(Vec2 delta) {
    GameObject* c = content.get();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    // Movement on an axis that is not scrollable is dropped here, whatever the caller computed.
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec3 wp = c->worldPosition();
    c->setWorldPosition({wp.x + delta.x, wp.y + delta.y, wp.z});
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 out;
    if (!content) return out;
    Rect c = contentBounds(), v = viewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.w : c.h;
        float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.w : v.h;
        float hidden = cSize - vSize;
        // Gives the hidden part lying before the view's lower edge as a share of all that is
        // hidden: content 300 high starting at -50 behind a view of 100 at 0 gives 50 / 200 =
        // 0.25. So vertically 0 is the bottom and 1 the top; content that fits reads as 0.
        float n = hidden > 0.001f ? (vMin - cMin) / hidden : 0;
        setAxisOf(out, axis, clamp01(n));
    }
    return out;
}

void ScrollRect::setAxis(int axis, float value) {
    if (!content) return;
    value = clamp01(value);
    Rect c = contentBounds(), v = viewBounds();
    float cMin = axis == 0 ? c.x : c.y, cSize = axis == 0 ? c.w : c.h;
    float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.w : v.h;
    float hidden = cSize - vSize;
    if (hidden <= 0.001f) return;
    // The inverse of normalizedPosition(): with 200 hidden and the view at 0, a value of 0.25 puts
    // the content's lower edge at -50.
    float wantedMin = vMin - value * hidden;
    Vec2 delta;
    setAxisOf(delta, axis, wantedMin - cMin);
    GameObject* obj = content.get();
    Vec3 wp = obj->worldPosition();
    // Writes the position directly instead of through moveContentWorld(), so it also works on an
    // axis the player can't scroll.
    obj->setWorldPosition({wp.x + delta.x, wp.y + delta.y, wp.z});
    setAxisOf(velocity_, axis, 0);
    hasPrev_ = false;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    setAxis(0, position.x);
    setAxis(1, position.y);
}

void ScrollRect::reveal(const Rect& target) {
    // A running drag computes its positions from its own start and would override the move, so
    // reveal gives way to it.
    if (!content || dragging_) return;
    Rect v = viewBounds();
    Vec2 delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float tMin = axis == 0 ? target.x : target.y, tSize = axis == 0 ? target.w : target.h;
        float vMin = axis == 0 ? v.x : v.y, vSize = axis == 0 ? v.w : v.h;
        float d = 0;
        // A target larger than the view can't fit, so its left or top edge is lined up; a smaller
        // one moves just far enough to be whole, and not at all if it already is.
        if (tSize > vSize)
            d = axis == 0 ? vMin - tMin : (vMin + vSize) - (tMin + tSize);
        else if (tMin < vMin)
            d = vMin - tMin;
        else if (tMin + tSize > vMin + vSize)
            d = (vMin + vSize) - (tMin + tSize);
        setAxisOf(delta, axis, d);
    }
    // The added offset keeps a target near the content's end from pulling the content past its
    // bounds.
    moveContentWorld(delta + offsetAfter(delta));
    velocity_ = {};
    hasPrev_ = false;
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setAxis(0, x); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setAxis(1, y); }

bool ScrollRect::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::InitializePotentialDrag || kind == PointerEventKind::BeginDrag ||
           kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void ScrollRect::onPointer(PointerEventKind kind, const PointerEventData& data) {
    GameObject* c = content.get();
    if (!c) return;
    switch (kind) {
        case PointerEventKind::InitializePotentialDrag:
            // A press stops a glide at once, even if no drag follows.
            velocity_ = {};
            break;
        case PointerEventKind::BeginDrag:
            dragging_ = true;
            pointerStartWorld_ = data.worldPosition();
            contentStartWorld_ = c->worldPosition().xy();
            break;
        case PointerEventKind::Drag: {
            if (!dragging_) return;
            Vec2 pointer = data.worldPosition();
            // Working from the drag's start rather than adding up deltas lets the content meet the
            // pointer again after being held at an edge.
            Vec2 wanted = contentStartWorld_ + (pointer - pointerStartWorld_);
            Vec2 now = c->worldPosition().xy();
            Vec2 delta = wanted - now;
            if (!horizontal) delta.x = 0;
            if (!vertical) delta.y = 0;
            Vec2 offset = offsetAfter(delta);
            Vec2 target = now + delta + offset;
            if (movementType == MovementType::Elastic) {
                Rect v = viewBounds();
                // target already sits at the edge, and the subtraction lets it go past by the
                // damped amount: an offset of -100 in a 100-wide view ends about 35.5 beyond.
                // Without Elastic it stops at the edge.
                if (offset.x != 0) target.x -= rubberDelta(offset.x, v.w);
                if (offset.y != 0) target.y -= rubberDelta(offset.y, v.h);
            }
            moveContentWorld(target - now);
            break;
        }
        case PointerEventKind::EndDrag:
            dragging_ = false;
            break;
        default:
            break;
    }
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
    hasPrev_ = false;
}

// Still content that nobody drags needs no frames; moving or out of bounds it does.
bool ScrollRect::needsFrames() const {
    if (!content) return false;
    Vec2 offset = offsetAfter({});
    // A missing previous position also asks for a frame, since update() has to record one before
    // the content counts as still.
    return dragging_ || !hasPrev_ || !(velocity_ == Vec2{}) || !(offset == Vec2{});
}

void ScrollRect::update() {
    GameObject* c = content.get();
    if (!c) return;
    float dt = Time::deltaTime();
    // The speed measurement below divides by dt, so a frame without elapsed time is skipped.
    if (dt <= 0) return;
    Vec2 offset = offsetAfter({});
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        Vec2 pos = c->worldPosition().xy();
        Vec2 next = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float v = axisOf(velocity_, axis);
            float off = axisOf(offset, axis);
            float p = axisOf(pos, axis);
            if (movementType == MovementType::Elastic && off != 0) {
                // Adding the offset to the current position gives the in-bounds resting place that
                // the spring heads for.
                p = smoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: 0.25 leaves half after 0.5 seconds.
                v *= std::pow(decelerationRate, dt);
                // The power never brings the speed to exactly zero, so slow motion is cut off;
                // otherwise needsFrames() would keep asking for frames.
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
            setAxisOf(velocity_, axis, v);
            setAxisOf(next, axis, p);
        }
        if (movementType == MovementType::Clamped) {
            // The step is corrected before it is applied, so clamped content does not show past
            // its edge during a glide.
            Vec2 clampOff = offsetAfter(next - pos);
            next = next + clampOff;
        }
        moveContentWorld(next - pos);
    }
    Vec2 now = c->worldPosition().xy();
    if (dragging_ && inertia && hasPrev_) {
        Vec2 fresh = (now - prevContentWorld_) * (1 / dt);
        // Blends the new speed in by time, so one uneven frame doesn't decide the glide: a dt of
        // 0.02 takes a fifth of the difference, and 0.1 or more takes all of it.
        float k = std::min(1.f, dt * 10);
        velocity_ = velocity_ + (fresh - velocity_) * k;
    }
    // Recorded on every completed update, dragging or not, so the first measurement of a drag has
    // a recent position to compare with.
    prevContentWorld_ = now;
    hasPrev_ = true;
}

void ScrollRect::fields(FieldVisitor& v) {
    v("content", content)("viewport", viewport)("horizontal", horizontal)("vertical", vertical)(
        "movementType", movementType)("elasticity", elasticity)("inertia", inertia)("decelerationRate",
                                                                                    decelerationRate);
}

}  // namespace engine
