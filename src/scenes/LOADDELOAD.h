// Waits a moment, then loads the game scene "FullGameStd" in the background,
// replacing the loading scene once it is ready.
#pragma once

#include <memory>

#include "platform/core/Engine.h"

class LOADDELOAD : public engine::ComponentOf<LOADDELOAD> {
public:
    float x = 0.2f;  // the first wait, in seconds
    std::shared_ptr<engine::SceneLoadOperation> op;

    void start() override;
    void fields(engine::FieldVisitor& v) override { v("x", x); }

private:
    engine::Routine Load();
};
