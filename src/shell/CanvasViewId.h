// Names the view that a screen's root object shows; the screen switcher finds
// screens by it.
#pragma once

#include "platform/core/Component.h"
#include "shell/GameView.h"

class CanvasViewId : public engine::ComponentOf<CanvasViewId> {
public:
    GameView gameView = GameView::MainMenu;

    void fields(engine::FieldVisitor& v) override { v("gameView", gameView); }
};
