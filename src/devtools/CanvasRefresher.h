// Hides and re-shows a list of objects at start, so that their widgets run
// their disable-time and enable-time steps and lay themselves out anew.
// The game scene uses none: it is kept because the design names it.
#pragma once

#include <vector>

#include "platform/core/GameObject.h"

class CanvasRefresher : public engine::ComponentOf<CanvasRefresher> {
public:
    std::vector<engine::Ref<engine::GameObject>> canvasObjectsToRefresh;

    void start() override {
        for (auto& ref : canvasObjectsToRefresh) {
            if (!ref) continue;
            ref->setActive(false);
            ref->setActive(true);
        }
    }
    void fields(engine::FieldVisitor& v) override { v("canvasObjectsToRefresh", canvasObjectsToRefresh); }
};
