// A button's way to load a named scene at once, replacing the current one.
// The game scene uses none: it is kept because the design names it.
#pragma once

#include <string>

#include "platform/core/Engine.h"

class SceneLoader : public engine::ComponentOf<SceneLoader> {
public:
    std::string SceneToLoad;
    void Load() { engine::Engine::current().loadScene(SceneToLoad); }
    void fields(engine::FieldVisitor& v) override { v("SceneToLoad", SceneToLoad); }
};
