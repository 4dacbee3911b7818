// Writes "LOADING" followed by one, two, then three dots into a label, over
// and over, while something loads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

class AnimatedLoadingScript : public engine::ComponentOf<AnimatedLoadingScript> {
public:
    // Seconds between two updates: short enough for the dots to move while
    // a level or a scene loads.
    static constexpr float kPeriod = 0.4f;

    engine::Ref<engine::Text> loadingText;
    int itr = 0;

    void start() override;
    void UpdateText();
    void fields(engine::FieldVisitor& v) override { v("loadingText", loadingText)("itr", itr); }
};
