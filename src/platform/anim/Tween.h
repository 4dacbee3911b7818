// Value tweens: move a 3D vector through a getter and a setter to an end
// value over a duration, with a delay and an ease.
//
//     Tween t = Tweens::to([&] { return o.localPosition(); },
//                          [&](Vec3 v) { o.setLocalPosition(v); }, rest, 1.0f)
//                   .setEase(Ease::OutQuad).onKill([&] { landed(); });
//
// Promises:
// - Tweens advance in the engine's Late phase by the frame's delta. A tween
//   made during a frame first moves in the next frame; one made between
//   frames moves in the next frame too.
// - The start value is read through the getter when the delay has passed.
// - The on-kill callback runs exactly once: when the tween finishes (a
//   finished tween is killed), when it is killed early, or when the object
//   it is linked to is destroyed.
// - kill() stops it where it is; kill(true) first sets the end value.
// - A getter, setter or callback that throws ends that tween (logged).
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// The eased fraction for t in 0..1; OutQuad is 1 − (1 − t)².
float evaluateEase(Ease ease, float t);

namespace detail {
struct TweenState;
}

// A handle to a tween; copies name the same tween. An empty handle is not active.
class Tween {
public:
    Tween() = default;
    bool isActive() const;
    // Kills the tween (no effect on one that ended); runs its on-kill callback.
    void kill(bool complete = false);

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    Tween& onKill(std::function<void()> fn);
    // Kills the tween when `owner` is destroyed, so its setter never writes to a dead object.
    Tween& setLink(Object& owner);

private:
    friend class Tweens;
    explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::TweenState> state_;
};

class Tweens {
public:
    // Starts the service on the current engine; to() starts it too if needed.
    static void init();
    static Tween to(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
    // Tweens not yet finished or killed.
    static int activeCount();
    static void killAll(bool complete = false);
};

}  // namespace engine
