// Closes the overlay it sits on (the pause or language screen) by hiding its
// root; the screen beneath stays the current view.
#pragma once

#include "platform/core/GameObject.h"

class CloseOverlay : public engine::ComponentOf<CloseOverlay> {
public:
    void Close() { gameObject().setActive(false); }
};
