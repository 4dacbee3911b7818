// Animation state machines: state hashes, normalised time, poses, and the
// clips that ship with the game.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

// A parse error is reported with its reason but does not stop the test, so the caller may be
// handed a null clip.
std::shared_ptr<AnimationClip> clipOf(const std::string& json) {
    std::string error;
    auto clip = AnimationClip::parse(json, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A one-second clip that moves "Child" 100 to the right and fades it in.
const char* kSlide = R"({"length": 1, "tracks": [
    {"path": "Child", "property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 1, "v": [100, 0]}]},
    {"path": "Child", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]},
    {"path": "", "property": "scale", "keys": [{"t": 0, "v": 0.5}, {"t": 1, "v": 1.5}]}]})";

// Each test starts with a banner, one child with an image, and a one-second state that is
// registered but not yet playing. Since the clip lasts one second, seconds and normalised time are
// the same number at speed 1.
class AnimatorTest : public ::testing::Test {
public:
    AnimatorTest() : root(GameObject::create("Banner")), child(GameObject::create("Child", &root)) {
        // The rest position is not zero, so the tests can tell a pose added to it from one that
        // replaces it.
        child.rect().anchoredPosition = {10, 20};
        image = &child.addComponent<Image>();
        animator = &root.addComponent<Animator>();
        // The full name carries the layer before the dot; the part after the dot is the short
        // name.
        animator->addState("Base Layer.Slide", clipOf(kSlide));
        hash = Animator::StringToHash("Base Layer.Slide");
    }
    float normalized() { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    // Must stay ahead of root and child: members are initialised in this order, and the
    // constructor creates both objects with the engine already there.
    Engine engine;
    GameObject& root;
    GameObject& child;
    Image* image = nullptr;
    Animator* animator = nullptr;
    int hash = 0;
};

struct TimeCase {
    const char* what;
    float speed;
    // A share of the clip's length and not seconds.
    float startAt;
    int frames;  // of 0.25 s
    float expected;
};

// The name ctest shows for a case.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.what; }

// The expected value is startAt + frames * 0.25 * speed, as the clip lasts one second: the last
// case gives 0.5 + 1 * 0.25 = 0.75, and six frames at full speed give 1.5, with no wrap at 1.
const TimeCase kTimes[] = {
    {"one full play is 1", 1, 0, 4, 1},
    {"it keeps growing past one play", 1, 0, 6, 1.5f},
    {"speed 0 freezes it", 0, 0, 4, 0},
    {"half speed", 0.5f, 0, 4, 0.5f},
    {"a jump into the middle", 1, 0.5f, 1, 0.75f},
};

// AnimatorTest already is a Test, so only the parameter interface is added; TestWithParam would
// bring in Test a second time.
class AnimatorTimeTest : public AnimatorTest, public ::testing::WithParamInterface<TimeCase> {};

}  // namespace

TEST_P(AnimatorTimeTest, NormalisedTimeIsPlayedTimeOverLength) {
    const TimeCase& c = GetParam();
    animator->speed = c.speed;
    animator->Play(hash, 0, c.startAt);
    EXPECT_FLOAT_EQ(normalized(), c.startAt) << "the jump is at once";
    // 0.25 is exact in binary, so the sums gather no rounding error.
    for (int i = 0; i < c.frames; ++i) engine.tick(0.25f);
    EXPECT_FLOAT_EQ(normalized(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorTimeTest, ::testing::ValuesIn(kTimes));

TEST_F(AnimatorTest, ADisabledAnimatorNeitherAdvancesNorApplies) {
    animator->Play(hash, 0, 0);
    animator->setEnabled(false);
    // This half second must be lost. If it were made up later, the time after the second tick
    // would be 1 and not 0.5.
    engine.tick(0.5f);
    EXPECT_FLOAT_EQ(normalized(), 0);
    EXPECT_EQ(child.rect().anchoredPosition, (Vec2{10, 20}));
    animator->setEnabled(true);
    engine.tick(0.5f);
    EXPECT_FLOAT_EQ(normalized(), 0.5f);
}

TEST_F(AnimatorTest, ThePoseMovesFromRestScalesAndFadesTheTree) {
    animator->Play(hash, 0, 0);
    // A quarter of the way, x is 10 + 25 = 35 and the scale 0.5 + 0.25 = 0.75. The fade ends at
    // 0.5 s already, so alpha is at half.
    engine.tick(0.25f);
    EXPECT_EQ(child.rect().anchoredPosition, (Vec2{35, 20}));
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(root.rect().localScale.x, 0.75f);
    engine.tick(1.0f);  // past the end: the last pose holds
    // The time is now 1.25, beyond the last key, so x stays at 10 + 100 = 110.
    EXPECT_EQ(child.rect().anchoredPosition, (Vec2{110, 20}));
    EXPECT_FLOAT_EQ(image->color.a, 1);
    // Rewound and frozen, it shows the first pose again, from the same rest.
    animator->speed = 0;
    animator->Play(hash, 0, 0);
    engine.tick(0.25f);
    // Back at 10 and not at 110: the offset is added to the stored rest position, not to where the
    // last pose left the child.
    EXPECT_EQ(child.rect().anchoredPosition, (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(AnimatorTest, StatesAreFoundByFullOrShortNameHash) {
    // This is the standard CRC-32 check value. Its top bit is set, so as an int it is negative;
    // the cast keeps the bits.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u)) << "CRC-32";
    EXPECT_NE(Animator::StringToHash("Base Layer.Slide"), Animator::StringToHash("Base Layer.slide"));
    // Twice the length of the first clip, so the info below shows which state it describes.
    animator->addState("Base Layer.Other", clipOf(R"({"length": 2, "tracks": []})"));
    animator->Play(Animator::StringToHash("Other"), 0, 0.5f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Base Layer.Other"));
    EXPECT_TRUE(info.IsName("Other"));
    EXPECT_FLOAT_EQ(info.length, 2);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);

    // Capturing starts only here, so the single line expected below is the warning about the
    // unknown hash.
    LogCapture log;
    animator->Play(0, 0, 0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other")) << "an unknown hash changes nothing";
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    // A layer that does not exist yields an empty state instead of a failure.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(5).normalizedTime, 0) << "no such layer";
}

TEST(AnimationClipTest, BrokenClipsAreRefusedWithAReason) {
    // Each entry breaks one rule: the root is an object, the length is given and not zero, the
    // property is a known one, there is at least one key, and the value is a number. A zero length
    // would leave normalised time without a divisor.
    const char* broken[] = {
        "[1, 2]",
        R"({"tracks": []})",
        R"({"length": 0, "tracks": []})",
        R"({"length": 1, "tracks": [{"path": "", "property": "rotation", "keys": [{"t": 0, "v": 1}]}]})",
        R"({"length": 1, "tracks": [{"path": "", "property": "alpha", "keys": []}]})",
        R"({"length": 1, "tracks": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": "big"}]}]})",
    };
    for (const char* json : broken) {
        std::string error;
        EXPECT_FALSE(AnimationClip::parse(json, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

TEST(AnimationClipTest, TheShippedClipsLoadAndPlayAsMeant) {
    // The assets root is shared by the whole test program. It is put back before the ASSERTs,
    // because a failing one returns at once and would leave the changed root to later tests.
    std::string saved = Media::assetsRoot();
    Media::setAssetsRoot(std::string(KINDRED_SOURCE_DIR) + "/assets");
    auto banner = AnimationClip::load("ColumnComplete");
    auto help = AnimationClip::load("SimpleHelpAnim");
    Media::setAssetsRoot(saved);
    ASSERT_TRUE(banner);
    ASSERT_TRUE(help);

    // The praise banner pops in past its size, settles at 1, and fades out
    // after about a second and a half so that the column's cards show again.
    EXPECT_FALSE(banner->loop);
    EXPECT_NEAR(banner->length, 1.8f, 0.25);
    // Starts at 0, so a clip without a scale track fails the check on the peak.
    float peak = 0;
    Vec3 end;
    for (const AnimationTrack& t : banner->tracks)
        if (t.property == AnimationTrack::Property::Scale) {
            // Samples every hundredth of a second, since the highest point may lie between the
            // ends of the clip.
            for (float s = 0; s <= banner->length; s += 0.01f) peak = std::max(peak, t.evaluate(s).x);
            end = t.evaluate(banner->length);
        }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(end, (Vec3{1, 1, 1}));
    for (const AnimationTrack& t : banner->tracks)
        if (t.property == AnimationTrack::Property::Alpha) {
            EXPECT_EQ(t.evaluate(1.0f).x, 1) << "the word stands a while";
            EXPECT_EQ(t.evaluate(banner->length).x, 0) << "then it is gone";
        }

    // The help animation slides its card and hand and starts over.
    EXPECT_TRUE(help->loop);
    EXPECT_NEAR(help->length, 2, 0.5);
    // Stays false when no position track has the path "Hand", so renaming that object in the clip
    // fails the test as well.
    bool slides = false;
    for (const AnimationTrack& t : help->tracks)
        if (t.property == AnimationTrack::Property::Position && t.path == "Hand")
            slides = t.evaluate(help->length).x - t.evaluate(0).x > 100;
    EXPECT_TRUE(slides);
}
