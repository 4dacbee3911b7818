// Gives an image a picture of the preloaded atlas by name once the atlas is
// there (the preloader loads it at start, before the icons' own start).
// A name the atlas lacks leaves the image as it is.
#pragma once

#include <string>

#include "platform/core/Component.h"

class AtlasIcon : public engine::ComponentOf<AtlasIcon> {
public:
    std::string spriteName;
    void start() override;
    void fields(engine::FieldVisitor& v) override { v("spriteName", spriteName); }
};
