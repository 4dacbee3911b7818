// An animation state machine: layers of states, each state playing one clip
// on the objects below the animator's object.
//
// States are named "Layer.State" ("Base Layer.ColumnComplete") and addressed
// by StringToHash of that full name (the short name "ColumnComplete" finds
// the state too). The first state added to a layer is where the layer starts.
//
// Promises:
// - While the component is enabled and its object active, each Late phase
//   advances every layer's time by delta × speed and applies its clip; with
//   speed 0 the pose is still applied, frozen. A disabled animator neither
//   advances nor applies.
// - Play(hash, layer, t) jumps at once (a zero-length cross-fade) to the
//   state, t × its length into it; the next Late phase applies the pose there.
//   A hash no state carries leaves the layer as it was (logged as a warning).
// - normalizedTime is time ÷ length: 1.0 is one full play, and it goes on
//   growing after that (a clip that does not loop then holds its last pose).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public ComponentOf<Animator> {
public:
    float speed = 1;

    // A stable hash of a state name (CRC-32 of its UTF-8 bytes).
    static int StringToHash(std::string_view name);

    // Adds a state playing `clip`; the layer is made on first use.
    void addState(const std::string& fullName, AnimationClipPtr clip);
    // Adds "<layer>.<clip>" playing the packaged clip of that name; false when it cannot be loaded.
    bool addClipState(const std::string& layer, const std::string& clipName);

    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Cross-fades are not blended: the state is entered at once, as Play does.
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1, float normalizedTimeOffset = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    bool HasState(int layerIndex, int stateHash) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // One Late-phase step (the engine calls it): advance, then apply.
    void advance(float dt);
    // Whether the next step changes the pose: a state was entered or added
    // and not yet applied, or a layer's clip still plays (looping, or short
    // of its end). A still animator lets the engine sleep.
    bool animating() const;
    // Writes the current pose of every layer to the objects.
    void applyPose();

    void onEnable() override;
    void onDisable() override;
    void fields(FieldVisitor& v) override;

private:
    struct State {
        std::string fullName;
        int fullHash = 0, shortHash = 0;
        AnimationClipPtr clip;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int current = -1;
        float time = 0;
    };
    const State* currentState(const Layer& l) const;
    GameObject* target(const std::string& path) const;

    std::vector<Layer> layers_;
    bool posePending_ = true;
    // Where position-animated objects rest, by path, taken when first animated.
    std::map<std::string, Vec2> rest_;
};

}  // namespace engine
