// Value tweens: the values they write, and their on-kill callback.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

struct ValueCase {
    const char* what;
    Ease ease;
    float delay;
    std::vector<float> xs;  // x after each frame of 0.25 s, from 0 to 100 over 1 s
};

// The name ctest shows for a case.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

// Ease-out after one frame gives 1 - 0.75 * 0.75 = 0.4375, hence 43.75. The delay of 0.5 s takes
// two frames before the first step of 25. The linear case runs one frame past the end to show that
// the value stays.
const ValueCase kValues[] = {
    {"linear", Ease::Linear, 0, {25, 50, 75, 100, 100}},
    {"quadratic ease-out", Ease::OutQuad, 0, {43.75f, 75, 93.75f, 100}},
    {"a delay holds the start", Ease::Linear, 0.5f, {0, 0, 25, 50, 75, 100}},
};

class TweenValueTest : public ::testing::TestWithParam<ValueCase> {};

}  // namespace

TEST_P(TweenValueTest, WritesTheEasedValueEachFrame) {
    const ValueCase& c = GetParam();
    Engine engine;
    // y starts at its end value, so it must read 10 in every frame while x and z move.
    Vec3 value{0, 10, 0};
    int kills = 0;
    Tween t = Tweens::to([&] { return value; }, [&](Vec3 v) { value = v; }, {100, 10, 5}, 1)
                  .setEase(c.ease)
                  .setDelay(c.delay)
                  .onKill([&] { ++kills; });
    // The length of the list sets the number of frames, so each list has to run at least to the
    // end of its tween.
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        engine.tick(0.25f);
        EXPECT_NEAR(value.x, c.xs[i], 1e-3) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(value.y, 10);
    }
    EXPECT_EQ(value, (Vec3{100, 10, 5})) << "it ends exactly on the end value";
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(kills, 1);
    t.kill();
    EXPECT_EQ(kills, 1) << "a finished tween was already killed";
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenValueTest, ::testing::ValuesIn(kValues));

TEST(TweenTest, EaseOutQuadIsOneMinusTheSquareOfWhatIsLeft) {
    for (float t : {0.f, 0.1f, 0.5f, 0.9f, 1.f}) EXPECT_FLOAT_EQ(evaluateEase(Ease::OutQuad, t), 1 - (1 - t) * (1 - t));
}

TEST(TweenTest, KilledEarlyItStopsWhereItIsAndCallsBackOnce) {
    Engine engine;
    float x = 0;
    std::vector<std::string> calls;
    // The tag is captured by copy because the callback runs long after this call has returned; x
    // and calls outlive the tweens and are taken by reference.
    auto make = [&](const std::string& tag) {
        return Tweens::to(
                   [&] {
                       return Vec3{x, 0, 0};
                   },
                   [&](Vec3 v) { x = v.x; }, {100, 0, 0}, 1)
            .setEase(Ease::Linear)
            .onKill([&calls, tag] { calls.push_back(tag); });
    };
    Tween first = make("first");
    engine.tick(0.5f);
    EXPECT_FLOAT_EQ(x, 50);
    // A drop restarted mid-way: the running one is killed first and says so first.
    first.kill();
    EXPECT_FALSE(first.isActive());
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // Set back by hand so that the second tween starts from 0 and half a second brings it to 50
    // again.
    x = 0;
    Tween second = make("second");
    engine.tick(0.5f);
    EXPECT_FLOAT_EQ(x, 50) << "the killed tween no longer writes";
    // With true the end value is written during the call itself; no frame passes before the check.
    second.kill(true);
    EXPECT_FLOAT_EQ(x, 100) << "killed with completion: the end value";
    engine.tick(0.5f);
    // The extra frame must add no further calls: each tween reported its end once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNextAndReadsItsStartThen) {
    struct Mover : ComponentOf<Mover> {
        Vec3* value = nullptr;
        bool done = false;
        // The flag limits this to the first frame; without it, each update would reset the value
        // and start another tween.
        void update() override {
            if (done) return;
            done = true;
            *value = {10, 0, 0};
            // The lambdas copy the pointer, so they reach the value without going through the
            // Mover.
            Tweens::to([v = value] { return *v; }, [v = value](Vec3 n) { *v = n; }, {20, 0, 0}, 1)
                .setEase(Ease::Linear);
        }
    };
    Engine engine;
    Vec3 value;
    GameObject::create("m").addComponent<Mover>().value = &value;
    // This frame writes 10 and makes the tween, which does not move yet; otherwise the value would
    // already be above 10.
    engine.tick(0.5f);
    EXPECT_FLOAT_EQ(value.x, 10);
    // Half of its one second passes, half the way from 10 to 20, which gives 15.
    engine.tick(0.5f);
    EXPECT_FLOAT_EQ(value.x, 15);
}

TEST(TweenTest, ALinkedTweenEndsWithItsObject) {
    Engine engine;
    GameObject& o = GameObject::create("card");
    int kills = 0;
    Tween t = Tweens::to([&] { return o.localPosition(); }, [&](Vec3 v) { o.setLocalPosition(v); }, {0, 0, 0}, 1)
                  .setLink(o)
                  .onKill([&] { ++kills; });
    o.setLocalPosition({0, 1000, 0});
    engine.tick(0.25f);
    // The getter and setter hold a reference to the object, so the tween has to end before it
    // would use them on a destroyed one.
    o.destroy();
    engine.tick(0.25f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(kills, 1);
    // A further frame must not run the callback again.
    engine.tick(0.25f);
    EXPECT_EQ(kills, 1);
}

TEST(TweenTest, ASetterThatThrowsEndsItsTweenOnly) {
    Engine engine;
    float ok = 0;
    int kills = 0;
    // Its setter throws at the first write. The tween then ends like a killed one, on-kill
    // callback included, while the exception must not leave tick().
    Tween bad =
        Tweens::to([] { return Vec3{}; }, [](Vec3) { throw std::runtime_error("no"); }, {1, 1, 1}, 1).onKill([&] {
            ++kills;
        });
    Tween good = Tweens::to([&] { return Vec3{ok, 0, 0}; }, [&](Vec3 v) { ok = v.x; }, {1, 0, 0}, 1);
    engine.tick(0.5f);
    EXPECT_FALSE(bad.isActive());
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(good.isActive());
    // No ease is set here, so the test asks only for movement and not for an exact value.
    EXPECT_GT(ok, 0);
}
