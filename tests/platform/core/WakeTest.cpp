// Between frames the engine says how long nothing needs a frame, so that a
// still screen lets the process sleep; wake() reaches the driver from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Checks Engine::nextWakeIn(), which answers 0 when a frame is wanted at once, the seconds to the
// earliest scheduled work, or kForever when nothing is due. Waiter supplies the routines and
// timers, Poller and Spinner the per-frame components. A table sets up one kind of work per case
// on a new Engine; the later tests follow the answer as time passes, as an animator comes to rest
// and as another thread posts work.
struct Waiter : ComponentOf<Waiter> {
    Routine seconds(float s) { co_await WaitSeconds{s}; }
    Routine frame() { co_await NextFrame{}; }
    Routine until() {
        co_await WaitUntil{[] { return false; }};
    }
};

// A per-frame component that has work only while `busy` is set.
struct Poller : ComponentOf<Poller> {
    bool busy = false;
    int updates = 0;
    void update() override { ++updates; }
    // The engine asks this between frames, so a change of busy counts without any other call.
    bool needsFrames() const override { return busy; }
};

// One that never says: it keeps the loop awake while active.
struct Spinner : ComponentOf<Spinner> {
    void update() override {}
};

constexpr double kForever = Engine::kForever;

}  // namespace

TEST(WakeTest, NextWakeInFollowsWhatIsScheduled) {
    struct Case {
        std::string name;
        // Runs while the case's Engine is alive and reaches it through Engine::current().
        std::function<void()> setUp;
        double expected;
    };
    const std::vector<Case> cases = {
        {"nothing at all", [] {}, kForever},
        {"a routine waiting 2 s",
         [] {
             auto& w = GameObject::create("w").addComponent<Waiter>();
             w.startRoutine(w.seconds(2));
         },
         2.0},
        {"two routines: the earlier counts",
         [] {
             auto& w = GameObject::create("w").addComponent<Waiter>();
             w.startRoutine(w.seconds(3));
             // The shorter wait is started second, so the answer cannot simply be that of the
             // first routine.
             w.startRoutine(w.seconds(0.5f));
         },
         0.5},
        {"a routine waiting on the next frame",
         [] {
             auto& w = GameObject::create("w").addComponent<Waiter>();
             w.startRoutine(w.frame());
         },
         0.0},
        {"a routine waiting on a condition is asked every frame",
         [] {
             auto& w = GameObject::create("w").addComponent<Waiter>();
             w.startRoutine(w.until());
         },
         0.0},
        {"a routine of an inactive object",
         [] {
             auto& o = GameObject::create("w");
             auto& w = o.addComponent<Waiter>();
             w.startRoutine(w.seconds(1));
             // Deactivation ends the object's routines, so the 1 s wait no longer counts.
             o.setActive(false);
         },
         kForever},
        {"a timer in 1.5 s", [] { GameObject::create("w").addComponent<Waiter>().invoke([] {}, 1.5f); }, 1.5},
        {"a repeating call every 0.25 s",
         [] { GameObject::create("w").addComponent<Waiter>().invokeRepeating([] {}, 0.25f, 0.25f); }, 0.25},
        {"a timer whose component is disabled",
         [] {
             auto& w = GameObject::create("w").addComponent<Waiter>();
             w.invoke([] {}, 1);
             // The 1 s timer stays out of the answer while its component is disabled; otherwise
             // the engine would wake for a call it does not make.
             w.setEnabled(false);
         },
         kForever},
        {"a delayed destruction in 4 s", [] { Engine::current().destroyAfter(GameObject::create("w"), 4); }, 4.0},
        {"a tween running",
         [] {
             Tweens::to([] { return Vec3{}; }, [](Vec3) {}, Vec3{1, 0, 0}, 1);
         },
         0.0},
        {"a tween in its 0.75 s delay",
         [] {
             // Nothing moves during the delay, so the wake is due when the movement starts, at
             // 0.75 s, and not at its end.
             Tweens::to([] { return Vec3{}; }, [](Vec3) {}, Vec3{1, 0, 0}, 1).setDelay(0.75f);
         },
         0.75},
        {"a per-frame component with work", [] { GameObject::create("p").addComponent<Poller>().busy = true; }, 0.0},
        {"a per-frame component without work", [] { GameObject::create("p").addComponent<Poller>(); }, kForever},
        {"a per-frame component that never says", [] { GameObject::create("s").addComponent<Spinner>(); }, 0.0},
        {"a disabled one that never says", [] { GameObject::create("s").addComponent<Spinner>().setEnabled(false); },
         kForever},
        {"a system's own moment",
         [] {
             // The last function tells how many seconds the system can wait; its 0.3 comes back
             // unchanged as the engine's answer.
             Engine::current().addSystem(
                 Engine::Phase::Late, [] {}, [] { return 0.3; });
         },
         0.3},
        {"posted work", [] { Engine::current().post([] {}); }, 0.0},
        {"queued input",
         [] {
             PointerEvent p;
             Engine::current().input().push(p);
         },
         0.0},
        {"a scene load asked for", [] { Engine::current().loadSceneAsync("Empty"); }, 0.0},
        {"a quit asked for", [] { Engine::current().requestQuit(); }, 0.0},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps one case's work out of the next one's answer.
        Engine engine;
        // Gives the scene load case a scene of that name to ask for.
        engine.registerScene("Empty", [] {});
        engine.tick(0.1f);  // time is not zero: waits are measured from now
        // The extra frame below has a step of 0, so a 2 s wait still reads 2.0 after it. Cases
        // that expect 0 get no such frame, since it would use up posted work and turn their answer
        // into kForever.
        c.setUp();
        // One frame lets starts and the tween's first step run.
        if (engine.nextWakeIn() == 0 && c.expected != 0) engine.tick(0);
        // kForever is a marker rather than a measured time, so it is compared exactly and without
        // a tolerance.
        if (c.expected == kForever)
            EXPECT_EQ(engine.nextWakeIn(), kForever) << c.name;
        else
            EXPECT_NEAR(engine.nextWakeIn(), c.expected, 1e-6) << c.name;
    }
}

TEST(WakeTest, TheWaitShrinksAsTimePassesAndEndsWithTheWork) {
    Engine engine;
    auto& w = GameObject::create("w").addComponent<Waiter>();
    w.startRoutine(w.seconds(2));
    engine.tick(0.5f);
    // Half a second of the 2 s has passed, which leaves 1.5.
    EXPECT_NEAR(engine.nextWakeIn(), 1.5, 1e-6);
    // A driver that slept the whole wait comes back with dt covering it.
    engine.tick(1.5f);
    EXPECT_EQ(engine.nextWakeIn(), kForever);
}

TEST(WakeTest, AnimatorsNeedFramesOnlyWhileTheirPoseChanges) {
    Engine engine;
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    auto& animator = GameObject::create("a").addComponent<Animator>();
    animator.addState("Base Layer.Once", clip);
    engine.tick(0);
    EXPECT_EQ(engine.nextWakeIn(), 0) << "playing";
    // Twelve steps of 0.1 s make 1.2 s, beyond the clip's length of 1.
    for (int i = 0; i < 12; ++i) engine.tick(0.1f);
    EXPECT_EQ(engine.nextWakeIn(), kForever) << "a clip that does not loop holds its last pose";
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1) << "past its end, so watchers see it ended";
    // Names the state by the hash of the text given to addState. The answer must change at once,
    // with no tick between.
    animator.Play(Animator::StringToHash("Base Layer.Once"), 0, 0);
    EXPECT_EQ(engine.nextWakeIn(), 0) << "played again";
    // The state shares this clip object, so the change reaches the animation already playing.
    clip->loop = true;
    for (int i = 0; i < 30; ++i) engine.tick(0.1f);
    EXPECT_EQ(engine.nextWakeIn(), 0) << "a looping clip never rests";
    animator.speed = 0;
    // The clip still loops, so the speed of 0 alone brings the rest.
    engine.tick(0.1f);
    EXPECT_EQ(engine.nextWakeIn(), kForever) << "frozen";
}

TEST(WakeTest, PostWakesTheDriverFromAnotherThread) {
    Engine engine;
    // Atomic because the handler may run on the posting thread while this one exists beside it.
    std::atomic<int> wakes{0};
    engine.setWakeHandler([&] { ++wakes; });
    std::thread other([&] { engine.post([] {}); });
    // After the join the post is over, so the count of wakes can no longer change.
    other.join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(engine.nextWakeIn(), 0);
    // The posted work runs in this frame; until then the answer stays 0.
    engine.tick(0);
    EXPECT_EQ(engine.nextWakeIn(), kForever);
    // Takes out the handler, which refers to the local counter.
    engine.setWakeHandler({});
    engine.wake();  // no driver: nothing happens
}
