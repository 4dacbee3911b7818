// When the sound output closes and opens again, on a fake output and a clock
// that only moves when told.
#include "platform/backend/sdl/IdleOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::sdl::IdleOutput;

namespace {

// Stands in for the real sound output and records what is asked of it. Its own expectations fail
// as soon as it is opened while open or closed while closed, even if the final counts would come
// out right.
class FakeOutput : public IdleOutput::Output {
public:
    bool canOpen = true;
    bool sound = false;
    bool isOpen = false;
    int opens = 0, closes = 0;
    bool askedWhileClosed = false;

    bool open() override {
        // A refused open returns before the counter, so opens counts successes only.
        if (!canOpen) return false;
        EXPECT_FALSE(isOpen) << "opened twice";
        isOpen = true;
        ++opens;
        return true;
    }
    void close() override {
        EXPECT_TRUE(isOpen) << "closed twice";
        isOpen = false;
        ++closes;
    }
    bool sounding() const override {
        // The method is const in the interface, so the cast is needed to note the call. The fake
        // in the test is not a const object, which makes writing to it allowed.
        if (!isOpen) const_cast<FakeOutput*>(this)->askedWhileClosed = true;
        return sound;
    }
};

// Use, Check and Close call the IdleOutput under test; the other four only change how the fake
// behaves from then on.
enum class Op { Use, Check, SoundOn, SoundOff, CannotOpen, CanOpen, Close };

constexpr double kAny = -1;
constexpr double kNever = INFINITY;

// The time is passed on only for Use and Check. For the other steps it just places them in the
// story: a sound switched off at 30.2 was last noticed by the check at 30, so the check at 31
// finds a full quiet second and closes.
struct Step {
    double at;
    Op op;
    bool open;           // the output's state after the step
    double next = kAny;  // what check() answers, for a Check
};

// The counts are the totals after the last step, so a case that ends with the output open has one
// more open than closes.
struct Case {
    std::string name;
    std::vector<Step> steps;
    int opens, closes;
};

std::string show(const Step& s) { return "step at " + std::to_string(s.at); }

}  // namespace

TEST(IdleOutput, OpensForSoundAndClosesAfterAQuietSpell) {
    // All times are in seconds against a quiet limit of 1.0. After a use at 0, the check at 0.4
    // answers the 0.6 still to wait, and the check at exactly 1.0 already closes. While something
    // sounds, a check answers the full 1.0 again; once closed there is nothing to wait for, so the
    // answer is infinite.
    const std::vector<Case> cases = {
        {"closes a quiet second after the last sound",
         {{0, Op::Use, true},
          {0.4, Op::Check, true, 0.6},
          {1.0, Op::Check, false, kNever},
          {5, Op::Check, false, kNever}},
         1,
         1},
        {"never closes while something sounds",
         {{0, Op::Use, true},
          {0, Op::SoundOn, true},
          {1, Op::Check, true, 1.0},
          {30, Op::Check, true, 1.0},
          {30.2, Op::SoundOff, true},
          {31, Op::Check, false, kNever}},
         1,
         1},
        {"a sound just before the close keeps it open",
         {{0, Op::Use, true},
          {0.9, Op::Check, true},
          {0.95, Op::Use, true},
          {1.0, Op::Check, true},
          {2, Op::Check, false}},
         1,
         1},
        {"a short sound between two looks still counts",
         {{0, Op::Use, true}, {0.5, Op::Check, true, 0.5}, {0.7, Op::Use, true}, {1.0, Op::Check, true, 0.7}},
         1,
         0},
        {"the next sound opens it again",
         {{0, Op::Use, true},
          {1, Op::Check, false},
          {3, Op::Use, true},
          {3.5, Op::Check, true, 0.5},
          {4, Op::Check, false}},
         2,
         2},
        {"music switched off, then on again",
         {{0, Op::Use, true},
          {0, Op::SoundOn, true},
          {60, Op::Check, true},
          {60.1, Op::SoundOff, true},
          {60.9, Op::Check, true},
          {62, Op::Check, false},
          {70, Op::Use, true},
          {70, Op::SoundOn, true},
          {90, Op::Check, true}},
         2,
         1},
        {"an output that cannot open is tried again at the next sound",
         {{0, Op::CannotOpen, false},
          {0, Op::Use, false},
          {1, Op::Check, false, kNever},
          {2, Op::CanOpen, false},
          {2, Op::Use, true},
          {3, Op::Check, false}},
         1,
         1},
        {"closing at the end closes once",
         {{0, Op::Use, true}, {0.1, Op::Close, false}, {0.2, Op::Close, false}, {0.3, Op::Use, true}},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before idle, so it is destroyed after the object that was given it.
        FakeOutput output;
        IdleOutput idle(output, 1.0);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(show(s));
            switch (s.op) {
                case Op::Use:
                    // The answer of use is whether the output is open afterwards, so it is false
                    // while the fake refuses to open.
                    EXPECT_EQ(idle.use(s.at), s.open);
                    break;
                case Op::Check: {
                    double next = idle.check(s.at);
                    // Infinity needs its own test: the difference of two infinities is not a
                    // number, so no tolerance could be applied to it.
                    if (std::isinf(s.next)) {
                        EXPECT_TRUE(std::isinf(next)) << next;
                    } else if (s.next != kAny) {
                        EXPECT_NEAR(next, s.next, 1e-9);
                    }
                    break;
                }
                case Op::SoundOn:
                    output.sound = true;
                    break;
                case Op::SoundOff:
                    output.sound = false;
                    break;
                case Op::CannotOpen:
                    output.canOpen = false;
                    break;
                case Op::CanOpen:
                    output.canOpen = true;
                    break;
                case Op::Close:
                    idle.close();
                    break;
            }
            EXPECT_EQ(idle.isOpen(), s.open);
            // Comparing the fake as well as idle catches an IdleOutput whose own idea of the state
            // has drifted from the output's.
            EXPECT_EQ(output.isOpen, s.open);
        }
        // Read while idle still exists, so nothing its destruction might do to the output enters
        // the counts.
        EXPECT_EQ(output.opens, c.opens);
        EXPECT_EQ(output.closes, c.closes);
        EXPECT_FALSE(output.askedWhileClosed) << "a closed output is never asked whether it sounds";
    }
}
