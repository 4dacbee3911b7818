// Developer aid: ticking `go` makes `number` copies of a template under this
// object and logs how long that took.
#pragma once

#include "platform/core/GameObject.h"

class Instantiate : public engine::ComponentOf<Instantiate> {
public:
    engine::Ref<engine::GameObject> sourceTemplate;
    int number = 0;
    bool go = false;

    void update() override;
    bool needsFrames() const override { return go; }
    // The count argument is kept for the button bindings; the field `number` is what counts.
    void instantiate(int count);
    void fields(engine::FieldVisitor& v) override { v("sourceTemplate", sourceTemplate)("number", number)("go", go); }
};
