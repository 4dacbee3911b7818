// Scrolls the level grid so that one button is in view, at once.
//
// The scroll position is worked out from the mask's half size, the content's
// size and the button's place in the content, and always ends within 0 to 1
// on both axes, whatever the geometry (an empty or collapsed rect included).
// With `Log` on, every centring writes two diagnostic lines; vectors are
// written "(x, y)" and "(x, y, z)" with two decimals.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/ScrollRect.h"

// The normalised scroll position (0 = left or bottom end, 1 = right or top
// end) that brings a target at `targetPosition` (content space, already
// shifted by a quarter of its size) into view.
engine::Vec2 CenteredScrollPosition(engine::Vec2 maskHalfSize, engine::Vec2 contentSize, engine::Vec2 targetPosition);

class UICenterToItem : public engine::ComponentOf<UICenterToItem> {
public:
    // Kept for the scene; the position is set at once.
    float AnimTime = 0.15f;
    bool Log = true;
    engine::Ref<engine::GameObject> MaskTransform;
    engine::Ref<engine::GameObject> _content;
    engine::Ref<engine::ScrollRect> _scrollRect;

    // Does nothing without a mask or content to measure.
    void CenterOnItem(const engine::GameObject& target);

    // Maps 0…1 onto −1…1.
    static float Transtale01RangeToMinus11Range(float value) { return value - (1 - value); }

    void fields(engine::FieldVisitor& v) override;
};
