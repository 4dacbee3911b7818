/*
 * Lifts the object and tweens its local position back to the place recorded in awake, which
 * therefore has to run first. One tween handle serves successive drops, and the caller's callback
 * hangs on the tween's kill.
 */
#include "widgets/AnimationDrop.h"

using engine::Ref;
using engine::Vec3;

void AnimationDrop::awake() {
    objectRC = &gameObject();
    startLocalPos = gameObject().localPosition();
}

void AnimationDrop::PlayAnimationDrop() { PlayAnimationDrop(nullptr); }

void AnimationDrop::PlayAnimationDrop(std::function<void()> onDone) {
    if (anim.isActive()) anim.kill(false);
    if (!objectRC) return;

    Vec3 p = objectRC->anchoredPosition3D();
    objectRC->setLocalPosition(p + Vec3{0, distance, 0});

    // The lambdas hold their own reference and test it on each call, so they do not depend on this
    // component's field.
    Ref<engine::GameObject> rect = objectRC;
    anim = engine::Tweens::to([rect] { return rect ? rect->localPosition() : Vec3{}; },
                              [rect](Vec3 v) {
                                  if (rect) rect->setLocalPosition(v);
                              },
                              startLocalPos, time)
               .setEase(animEase)
               .setDelay(0)
               .setLink(*objectRC)
               .onKill(std::move(onDone));
}
