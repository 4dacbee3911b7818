/*
 * Decides when a suspended routine may continue, and continues it. Awaiting stores the kind of
 * wait in the coroutine's promise, ready() and wakeAt() read it there, and resume() runs the body
 * to its next wait.
 */
#include "platform/core/Routine.h"

#include <limits>

#include "platform/core/Engine.h"

namespace engine {

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::promise_type::Wait::Seconds;
    h.promise().resumeAt = Engine::current().time() + seconds;
}

bool Routine::ready(double now) const {
    if (done()) return false;
    auto& p = handle_.promise();
    switch (p.wait) {
        case promise_type::Wait::None:
        case promise_type::Wait::Frame:
            return true;
        // A little slack so that frame times summed in floating point reach the mark.
        case promise_type::Wait::Seconds:
            return now + 1e-6 >= p.resumeAt;
        case promise_type::Wait::Until:
            return p.until && p.until();
    }
    return true;
}

double Routine::wakeAt() const {
    if (done()) return std::numeric_limits<double>::infinity();
    auto& p = handle_.promise();
    return p.wait == promise_type::Wait::Seconds ? p.resumeAt : 0;
}

void Routine::resume() {
    if (done()) return;
    // Cleared before running, because the next co_await stores its new wait during
    // handle_.resume().
    handle_.promise().wait = promise_type::Wait::None;
    handle_.resume();
    if (auto error = handle_.promise().error) {
        // Cleared before the rethrow, so the error is reported once.
        handle_.promise().error = nullptr;
        std::rethrow_exception(error);
    }
}

}  // namespace engine
