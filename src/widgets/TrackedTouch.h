// A copy of one touch record, as the drag component hands back a touch it
// looked up. The copy does not follow the finger: look it up again next frame.
#pragma once

#include "platform/core/Input.h"

struct TrackedTouch {
    engine::Touch touch;

    explicit TrackedTouch(const engine::Touch& t) : touch(t) {}
};
