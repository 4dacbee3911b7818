/*
 * Moves vectors over time by calling a getter once for the start value and a setter on each step
 * after that. Handles and the runner share one TweenState through shared pointers, so a handle can
 * change or kill a tween that the runner is stepping. Tweens::to() puts the state in the runner's
 * list; the runner steps a copy of the list in the Late phase, then drops the inactive ones.
 * Whatever ends a tween goes through finish(), which clears the active flag before the callback
 * runs.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Passes the end and comes back: t = 0.5 gives about 1.088, while t = 0 and t = 1
            // still give 0 and 1.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace detail {

struct TweenState {
    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;
    std::function<void()> onKill;
    Vec3 start, end;
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    Ref<Object> link;
    // Kept apart from the link because an empty link alone can't tell "never linked" from "owner
    // destroyed".
    bool linked = false;
    bool started = false;
    bool active = true;
    long long heldUntilFrame = -1;  // made during this frame: not moved before the next

    void finish() {
        if (!active) return;
        // Cleared before the callback runs, so a callback that kills its own tween returns at the
        // check above instead of running twice.
        active = false;
        std::function<void()> fn = std::move(onKill);
        onKill = nullptr;
        if (fn) Engine::guard("tween on-kill", nullptr, fn);
    }
    void begin() {
        started = true;
        // A getter that fails ends the tween here, so callers must test active again after
        // begin().
        if (!Engine::guard("tween getter", nullptr, [&] { start = getter(); })) finish();
    }
    void set(Vec3 v) {
        if (!Engine::guard("tween setter", nullptr, [&] { setter(v); })) finish();
    }
    void step(float dt, long long frame) {
        if (!active) return;
        if (linked && !link) {
            finish();
            return;
        }
        // A held tween gains no elapsed time either, so the frame that made it doesn't shorten its
        // delay or duration.
        if (frame <= heldUntilFrame) return;
        elapsed += dt;
        // The small tolerance keeps rounding in the summed deltas from costing an extra frame.
        if (!started && elapsed + 1e-6f >= delay) begin();
        if (!active || !started) return;
        // With delay 0.5, duration 2 and elapsed 1.5, t is 0.5, which OutQuad turns into 0.75. A
        // duration of 0 jumps to the end and avoids the division.
        float t = duration > 0 ? clamp01((elapsed - delay) / duration) : 1;
        if (elapsed - delay + 1e-6f >= duration) t = 1;
        set(t >= 1 ? end : Vec3::lerp(start, end, evaluateEase(ease, t)));
        if (t >= 1) finish();
    }
};

}  // namespace detail

namespace {

class TweenRunner {
public:
    TweenRunner() {
        Engine::current().addSystem(
            Engine::Phase::Late, [this] { step(); }, [this] { return nextWake(); });
    }
    // A tween still in its delay needs no frame before the delay is over.
    double nextWake() const {
        // Stays at kForever when no tween is active. With 2.5 and 1.5 seconds of delay left the
        // answer is 1.5; a started tween, or one whose owner is gone, needs a frame at once.
        double in = Engine::kForever;
        for (auto& t : tweens) {
            if (!t->active) continue;
            if (t->started || (t->linked && !t->link)) return 0;
            in = std::min(in, std::max(0.0, double(t->delay) - double(t->elapsed)));
        }
        return in;
    }
    void step() {
        Engine& e = Engine::current();
        // Tweens made by callbacks during this pass wait for the next frame.
        std::vector<std::shared_ptr<detail::TweenState>> snapshot = tweens;
        for (auto& t : snapshot) t->step(e.deltaTime(), e.frameCount());
        // Erased only after the pass and from the live list, so tweens that callbacks added
        // meanwhile are kept.
        std::erase_if(tweens, [](auto& t) { return !t->active; });
    }
    std::vector<std::shared_ptr<detail::TweenState>> tweens;
};

}  // namespace

bool Tween::isActive() const { return state_ && state_->active; }

void Tween::kill(bool complete) {
    if (!isActive()) return;
    if (complete) {
        // A tween still in its delay reads its getter first; if that fails the tween has ended and
        // the end value is not set.
        if (!state_->started) state_->begin();
        if (state_->active) state_->set(state_->end);
    }
    state_->finish();
}

Tween& Tween::setEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (state_) state_->delay = seconds;
    return *this;
}

Tween& Tween::onKill(std::function<void()> fn) {
    if (state_) state_->onKill = std::move(fn);
    return *this;
}

Tween& Tween::setLink(Object& owner) {
    if (state_) {
        state_->link = Ref<Object>(&owner);
        state_->linked = true;
    }
    return *this;
}

void Tweens::init() { Engine::current().service<TweenRunner>(); }

Tween Tweens::to(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration) {
    Engine& e = Engine::current();
    auto s = std::make_shared<detail::TweenState>();
    s->getter = std::move(getter);
    s->setter = std::move(setter);
    s->end = end;
    s->duration = duration;
    if (e.inFrame()) s->heldUntilFrame = e.frameCount();
    e.service<TweenRunner>().tweens.push_back(s);
    return Tween(s);
}

int Tweens::activeCount() {
    TweenRunner* r = Engine::current().findService<TweenRunner>();
    if (!r) return 0;
    int n = 0;
    for (auto& t : r->tweens)
        if (t->active) ++n;
    return n;
}

void Tweens::killAll(bool complete) {
    TweenRunner* r = Engine::current().findService<TweenRunner>();
    if (!r) return;
    // Callbacks may add tweens to the runner's list, which would break a loop over it. Tweens
    // added that way are not killed, and the killed ones stay listed until the next step().
    std::vector<std::shared_ptr<detail::TweenState>> snapshot = r->tweens;
    for (auto& t : snapshot) Tween(t).kill(complete);
}

}  // namespace engine
