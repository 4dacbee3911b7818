// The board's back button: shows the pause screen over the board without a
// switch, so the current view stays the board.
#pragma once

#include "platform/core/Component.h"

class ViewsControl;

class UIPlayButtonBack : public engine::ComponentOf<UIPlayButtonBack> {
public:
    engine::Ref<ViewsControl> viewsControl;

    void onClick();

    void fields(engine::FieldVisitor& v) override { v("viewsControl", viewsControl); }
};
