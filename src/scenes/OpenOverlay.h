// Shows a panel or overlay over the current screen (the board's help panel).
#pragma once

#include "platform/core/GameObject.h"

class OpenOverlay : public engine::ComponentOf<OpenOverlay> {
public:
    engine::Ref<engine::GameObject> target;
    void Open() {
        if (target) target->setActive(true);
    }
    void fields(engine::FieldVisitor& v) override { v("target", target); }
};
