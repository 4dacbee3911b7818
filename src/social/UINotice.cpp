/*
 * Puts a line in the box, holds it opaque, then tweens alpha_ to zero and deactivates the box when
 * the tween is killed. setAlpha keeps alpha_ and the box's graphics in step.
 */
#include "social/UINotice.h"

#include "localization/LanguageManager.h"
#include "platform/ui/Graphic.h"

void UINotice::Show(const std::string& key) {
    if (!box) return;
    // A notice must still say something.
    if (text) text->text = TranslateOr(key, key);
    // Killing a running fade calls its onKill, which deactivates the box, so this must come before
    // setActive(true) or the new notice would vanish at once.
    fade_.kill();
    box->setActive(true);
    setAlpha(1);
    engine::Ref<engine::GameObject> shown = box;
    fade_ = engine::Tweens::to(
                [this] {
                    return engine::Vec3{alpha_, 0, 0};
                },
                [this](engine::Vec3 v) { setAlpha(v.x); }, engine::Vec3{0, 0, 0}, kFadeSeconds)
                .setDelay(kStandSeconds)
                .setLink(gameObject())
                .onKill([shown] {
                    if (shown) shown->setActive(false);
                });
}

void UINotice::setAlpha(float alpha) {
    alpha_ = alpha;
    if (!box) return;
    for (engine::Graphic* g : box->getComponentsInChildren<engine::Graphic>(true)) g->color.a = alpha;
}
