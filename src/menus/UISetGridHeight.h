// Keeps the level grid exactly as tall as its rows: whenever the layout's
// preferred height changes to a positive value, the grid's rect takes it,
// growing downward from its top edge. Runs every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"

class UISetGridHeight : public engine::ComponentOf<UISetGridHeight> {
public:
    // Both taken from this object at start (or at the first update asked for earlier).
    engine::Ref<engine::GridLayoutGroup> glg;
    // The preferred height seen last time.
    float prevHeight = 0;
    engine::Ref<engine::GameObject> rt;

    void start() override;
    void update() override { UpdateRectTransform(); }
    bool needsFrames() const override;
    void UpdateRectTransform();

    void fields(engine::FieldVisitor& v) override;

private:
    void TakeComponents();
};
