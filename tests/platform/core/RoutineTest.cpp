// Routines and timers run on engine time, between frames.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Drives coroutines, repeating calls and delayed destruction by calling engine.tick with chosen
// steps, so no real time passes. Host's waits() notes each stage it reaches in steps, and the
// tests read that record between ticks; throws() fails after its first wait. Each test makes its
// own Engine before it creates a GameObject.
struct Host : ComponentOf<Host> {
    std::vector<std::string> steps;
    bool flag = false;
    Routine waits() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("after 0.5s");
        co_await NextFrame{};
        steps.push_back("next frame");
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("flag");
    }
    Routine throws() {
        // A routine runs at once to its first wait, so this wait moves the throw out of
        // startRoutine and into a tick.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
};

constexpr float kFrame = 0.1f;

}  // namespace

TEST(RoutineTest, WaitsForSecondsFramesAndConditions) {
    Engine engine;
    Host& h = GameObject::create("host").addComponent<Host>();
    RoutineHandle r = h.startRoutine(h.waits());
    EXPECT_EQ(h.steps, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    for (int i = 0; i < 4; ++i) engine.tick(kFrame);
    EXPECT_EQ(h.steps.size(), 1u) << "0.4 s is not yet 0.5 s";
    engine.tick(kFrame);
    EXPECT_EQ(h.steps.back(), "after 0.5s");
    engine.tick(kFrame);
    EXPECT_EQ(h.steps.back(), "next frame");
    // Two frames pass with the flag unset, to show that the condition holds the routine back for
    // longer than one frame.
    engine.tick(kFrame);
    engine.tick(kFrame);
    EXPECT_EQ(h.steps.back(), "next frame");
    h.flag = true;
    engine.tick(kFrame);
    EXPECT_EQ(h.steps.back(), "flag");
    EXPECT_FALSE(r.running());
}

TEST(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    Engine engine;
    GameObject& o = GameObject::create("host");
    Host& h = o.addComponent<Host>();
    RoutineHandle a = h.startRoutine(h.waits());
    h.stopRoutine(a);
    // One second would end the 0.5 s wait if the routine were still alive, so a single step proves
    // the stop.
    engine.tick(1);
    EXPECT_EQ(h.steps.size(), 1u);

    RoutineHandle b = h.startRoutine(h.waits());
    o.setActive(false);
    // Switched on again with no tick between: the deactivation itself ends the routine, and
    // activation does not bring it back.
    o.setActive(true);
    engine.tick(1);
    EXPECT_FALSE(b.running());
    EXPECT_EQ(h.steps.size(), 2u) << "only the two beginnings ran";

    Host& h2 = GameObject::create("other").addComponent<Host>();
    RoutineHandle c = h2.startRoutine(h2.waits());
    h2.gameObject().destroy();
    engine.tick(1);
    // The handle outlives the destroyed component and must still give an answer.
    EXPECT_FALSE(c.running());
}

TEST(RoutineTest, AnExceptionEndsTheRoutineWithOneErrorLine) {
    Engine engine;
    LogCapture cap;
    Host& h = GameObject::create("host").addComponent<Host>();
    RoutineHandle r = h.startRoutine(h.throws());
    engine.tick(kFrame);
    EXPECT_FALSE(r.running());
    EXPECT_EQ(cap.errorCount(), 1);
    EXPECT_TRUE(cap.contains("routine broke"));
    engine.tick(kFrame);
    EXPECT_EQ(cap.errorCount(), 1);
}

TEST(RoutineTest, RepeatingCallsHaveAFirstDelayAndAPeriod) {
    Engine engine;
    Host& h = GameObject::create("host").addComponent<Host>();
    std::vector<double> at;
    // The period counts from the moment of the request, not from the first call: with 0.1 s frames
    // the calls land at 0.1, 0.3, 0.6 and 0.9, not at 0.1, 0.4 and 0.7.
    h.invokeRepeating([&] { at.push_back(engine.time()); }, 0, 0.3f);
    for (int i = 0; i < 10; ++i) engine.tick(kFrame);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[0], 0.1, 1e-6);  // no delay: the first frame
    EXPECT_NEAR(at[1], 0.3, 1e-6);
    EXPECT_NEAR(at[2], 0.6, 1e-6);
    EXPECT_NEAR(at[3], 0.9, 1e-6);
    h.cancelInvokes();
    engine.tick(1);
    EXPECT_EQ(at.size(), 4u);
}

TEST(RoutineTest, DelayedDestruction) {
    Engine engine;
    GameObject& temp = GameObject::create("TempAudio");
    Ref<GameObject> ref = &temp;
    // With 0.1 s frames the object is still there at 0.2 s and gone at 0.3 s, the first frame past
    // 0.25 s.
    engine.destroyAfter(temp, 0.25f);
    engine.tick(kFrame);
    engine.tick(kFrame);
    EXPECT_TRUE(ref);
    engine.tick(kFrame);
    EXPECT_FALSE(ref);
}
