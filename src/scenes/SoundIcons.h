// Gives the sound button's toggle its two pictures from the preloaded atlas.
// It must start before the toggle, which shows one of them at its own start.
#pragma once

#include "platform/core/Component.h"

class SoundIcons : public engine::ComponentOf<SoundIcons> {
public:
    void start() override;
};
