// Turns the system's requests to stop (SIGINT, SIGTERM, SIGHUP) into an
// ordinary end of the run, so the game saves what is pending, flushes its
// preferences and exits 0 instead of dying where it stands.
//
// The handlers only record the signal and write one byte to a pipe, both
// async-signal-safe; a small thread reads the pipe and calls the wake
// function, so a loop blocked waiting for input sees the request at once. The
// handlers are installed while an instance lives (one at a time) and the
// previous ones come back after it. Installed before a library that sets its
// own handlers only over the default ones, they stay the only ones.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal received, or 0.
    static int received();
    // Called on the watching thread after each signal; must be thread-safe.
    void setWake(std::function<void()> wake);

private:
    void watch();

    std::mutex mutex_;
    std::function<void()> wake_;
    std::thread watcher_;
};

}  // namespace engine
