// Developer aid: ticking `go` lists every scene object the engine holds
// (active or not), ordered by name; equal names keep their order.
#pragma once

#include <vector>

#include "platform/core/GameObject.h"

class ObjectFinder : public engine::ComponentOf<ObjectFinder> {
public:
    bool go = false;
    std::vector<engine::Ref<engine::GameObject>> objects;

    void update() override;
    bool needsFrames() const override { return go; }
    void fields(engine::FieldVisitor& v) override { v("go", go)("objects", objects); }
};
