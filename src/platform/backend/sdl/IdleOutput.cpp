#include "platform/backend/sdl/IdleOutput.h"

#include <limits>

namespace engine::sdl {

bool IdleOutput::use(double now) {
    lastHeard_ = now;
    if (!open_) open_ = output_.open();
    return open_;
}

double IdleOutput::check(double now) {
    if (!open_) return std::numeric_limits<double>::infinity();
    // A sound playing now may end at any moment: look again a quiet time later.
    if (output_.sounding()) lastHeard_ = now;
    double left = lastHeard_ + quiet_ - now;
    if (left > 0) return left;
    close();
    return std::numeric_limits<double>::infinity();
}

void IdleOutput::close() {
    if (!open_) return;
    output_.close();
    open_ = false;
}

}  // namespace engine::sdl
