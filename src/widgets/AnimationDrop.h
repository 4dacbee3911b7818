// Makes an object fall into its resting place: it is drawn `distance` units
// above where it rests and falls back over `time` seconds, slowing down
// towards the end (quadratic ease-out: 1 - (1 - t)^2).
//
// Starting a drop while one runs kills the running one first, which runs its
// completion callback at once; a drop that already ended is left alone.
#pragma once

#include <functional>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class AnimationDrop : public engine::ComponentOf<AnimationDrop> {
public:
    // The resting local position: the object's local position at creation.
    engine::Vec3 startLocalPos;
    // The rect that falls: this component's own object.
    engine::Ref<engine::GameObject> objectRC;
    // Parent's local units above the resting place.
    float distance = 1000;
    // Seconds.
    float time = 1;
    engine::Ease animEase = engine::Ease::OutQuad;
    // The drop most recently started.
    engine::Tween anim;

    void awake() override;

    void PlayAnimationDrop();
    // `onDone` runs when the drop ends or is killed; it may be empty.
    void PlayAnimationDrop(std::function<void()> onDone);

    void fields(engine::FieldVisitor& v) override {
        v("startLocalPos", startLocalPos)("objectRC", objectRC)("distance", distance)("time", time)("animEase",
                                                                                                    animEase);
    }
};
