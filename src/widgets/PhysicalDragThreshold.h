// Sets the event system's drag threshold from a physical length, so that a
// press becomes a drag after the same finger travel on every screen.
//
// The threshold is dragThresholdCM x dots per inch / inchToCm pixels, in
// single precision, fraction dropped (0.5 cm at 320 dpi is 62 px). A screen
// that cannot tell its density (0 dpi) gets 0. Applied once, at start.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class EventSystem;
}

class PhysicalDragThreshold : public engine::ComponentOf<PhysicalDragThreshold> {
public:
    static constexpr float inchToCm = 2.54f;
    // Taken from the same object at start when empty.
    engine::Ref<engine::EventSystem> eventSystem;
    float dragThresholdCM = 0.5f;

    void start() override;
    void SetDragThreshold();

    // The threshold in whole pixels for a length and a screen density.
    static int ThresholdPixels(float centimetres, float dpi);

    void fields(engine::FieldVisitor& v) override { v("eventSystem", eventSystem)("dragThresholdCM", dragThresholdCM); }
};
