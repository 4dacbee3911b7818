/*
 * Converts a physical length to whole pixels and stores it as the event system's drag threshold,
 * doing nothing when there is no event system.
 */
#include "widgets/PhysicalDragThreshold.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"

void PhysicalDragThreshold::start() {
    if (!eventSystem) eventSystem = gameObject().getComponent<engine::EventSystem>();
    SetDragThreshold();
}

void PhysicalDragThreshold::SetDragThreshold() {
    if (!eventSystem) return;
    eventSystem->pixelDragThreshold = ThresholdPixels(dragThresholdCM, engine::Engine::current().screen().dpi);
}

int PhysicalDragThreshold::ThresholdPixels(float centimetres, float dpi) {
    float pixels = centimetres * dpi / inchToCm;
    // A density the system cannot tell (0, negative, not a number) gives no threshold.
    if (!(pixels > 0)) return 0;
    // The largest int rounds up to 2147483648 as a float, so >= catches every value, infinity
    // included, that the cast below could not hold.
    if (pixels >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(pixels);
}
