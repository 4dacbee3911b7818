// The start-up report behind --startup-report: how long after the process
// started each step of start-up was reached, one line a step, ending once the
// main menu is on screen and taking input.
//
// The report watches the game rather than being told: the app polls it at
// the end of every frame, and it reads the state the game keeps anyway (the
// controller's loaded flags, the preloader's atlas, the main menu's root, the
// loading scene's wait). No game code knows it exists. A step is therefore
// timed at the end of the frame in which it was first seen; only the first
// frame is timed at its presentation, which the app tells it.
//
// Times count from the process's start. Until its static initialisers run
// the process is one thread that mostly computes (the loader), so the CPU
// time it has used by then is that stretch; the kernel's start time, in
// 10 ms ticks, only tells when it also waited for longer than a tick.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

// The clock the report reads: seconds since the process started.
namespace StartupClock {
// The process's start time in clock ticks since boot: field 22 of a
// /proc/<pid>/stat line. Empty for text that is not such a line (the command
// name in parentheses may hold spaces and parentheses of its own).
std::optional<long long> startTicksFromStat(std::string_view stat);
// Seconds from process start to static initialisation: the larger of the CPU
// time used by then and the time since the kernel's start tick, less one tick
// (the kernel rounds the start down to a tick).
double startToInit(double cpuAtInit, double bootAtInit, std::optional<long long> startTicks, long ticksPerSecond);
// Seconds from process start to now.
double now();
// Seconds from process start to this program's static initialisation.
double initialised();
}  // namespace StartupClock

// Named steps and the time each was first reached.
class StartupSteps {
public:
    explicit StartupSteps(std::vector<std::string> names);

    // Records `seconds` for the step the first time it is reached; answers
    // whether this call recorded it. An unknown name records nothing.
    bool mark(std::string_view name, double seconds);
    bool reached(std::string_view name) const;
    // Seconds of a reached step; -1 for one not reached (or unknown).
    double at(std::string_view name) const;
    bool complete() const;
    // One line a step in the order given: "startup: NAME   12.3 ms", or
    // "startup: NAME   not reached".
    std::string text() const;

private:
    struct Step {
        std::string name;
        double seconds = -1;
    };
    const Step* find(std::string_view name) const;
    Step* find(std::string_view name);
    std::vector<Step> steps_;
};

class StartupReport {
public:
    static constexpr const char* kMainReached = "main reached";
    static constexpr const char* kFirstFrame = "first frame presented";
    static constexpr const char* kLoadingWaitOver = "loading wait over";
    static constexpr const char* kPacksLoaded = "packs loaded";
    static constexpr const char* kProgressMerged = "progress merged";
    static constexpr const char* kAtlasLoaded = "atlas loaded";
    static constexpr const char* kMainMenuReady = "main menu ready";

    StartupReport();

    // Looks at the game at the end of a frame. `presentedFrames` counts the
    // frames the back end has shown so far; `seconds` is the report's clock
    // (StartupClock::now() in the game). Answers whether the main menu is ready.
    bool poll(engine::Engine& engine, long long presentedFrames, double seconds);
    // The first frame reached the screen at `seconds`; a poll that sees a
    // presented frame first takes its own time instead.
    void framePresented(double seconds);
    bool ready() const { return steps_.reached(kMainMenuReady); }

    const StartupSteps& steps() const { return steps_; }
    // Every step's line, then the main menu's time from the end of the loading
    // wait, which is part of the game's design and so bounds the rest.
    std::string text() const;

private:
    StartupSteps steps_;
    long long menuSeenFrame_ = -1;
};
