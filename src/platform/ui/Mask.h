// Clips its object's descendants to the object's rect: nothing of them is
// drawn or hit by the pointer outside it. The mask's own graphic (if any) is
// drawn when showMaskGraphic is set. Masks nest: a child mask clips to the
// overlap of both rects.
#pragma once

#include "platform/core/Component.h"

namespace engine {

class Mask : public ComponentOf<Mask> {
public:
    bool showMaskGraphic = true;
    void fields(FieldVisitor& v) override { v("showMaskGraphic", showMaskGraphic); }
};

}  // namespace engine
