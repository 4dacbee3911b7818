// Timed routines: C++ coroutines that wait for seconds, for one frame or for
// a condition, resumed by the engine between frames on the main thread.
//
//     engine::Routine victory() {
//         co_await engine::WaitSeconds{2.5f};
//         ...
//     }
//     startRoutine(victory());
//
// A wait of s seconds resumes at the first frame whose time has reached the
// start time plus s. A routine belongs to the component that started it and
// ends with it (destruction, or deactivation of its object). An exception
// thrown inside a routine ends that routine only and is logged.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, Frame, Until };
        Wait wait = Wait::None;
        double resumeAt = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool done() const { return !handle_ || handle_.done(); }
    // True when the routine's current wait is over (engine time `now`).
    bool ready(double now) const;
    // The engine time at which the current wait ends: 0 for a wait on the
    // next frame or on a condition (both are asked every frame).
    double wakeAt() const;
    // Runs the routine up to its next wait; rethrows what the routine threw.
    void resume();

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::promise_type::Wait::Frame; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = Routine::promise_type::Wait::Until;
        h.promise().until = condition;
    }
    void await_resume() const noexcept {}
};

// Names a running routine so that it can be stopped; empty when default-made.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const { return state_ && *state_; }

private:
    friend class Engine;
    friend class Component;
    explicit RoutineHandle(std::shared_ptr<bool> state) : state_(std::move(state)) {}
    std::shared_ptr<bool> state_;
};

}  // namespace engine
