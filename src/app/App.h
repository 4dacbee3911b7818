// The game's application: everything between the command line and the
// engine. It opens the window (or runs headless), installs the renderer, the
// sound, the storage, the log file and the random seed, loads the first
// scene and drives the main loop until the game quits or --frames runs out.
//
// One frame: window events into the engine's input, engine.tick(dt), then the
// back end keeps the picture whole (the UI draws and presents in the Render
// phase, and only when its picture changed). dt is the real time since the
// last frame, at most kMaxDelta, so a stall does not fast-forward the game;
// headless runs pass a fixed kHeadlessDelta. Frames start at most every
// kFramePeriod: the loop sleeps in between, so an idle screen costs next to
// nothing. A window that drew nothing and got no input for kQuietAfter
// seconds ticks every kQuietFramePeriod instead, and any input wakes it at
// once: still menus cost half as much, and nothing on screen moves slower.
//
// SIGINT, SIGTERM and SIGHUP end the run like closing the window: the loop
// stops after its frame, the preferences are flushed and run() answers 0.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}
class StartupReport;

namespace app {

inline constexpr const char* kNoDisplayMessage = "kindred: no display found; set DISPLAY, or run with --headless";

using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// Whether a window can open: an X or Wayland display is named, or a video
// driver was chosen by hand (SDL_VIDEODRIVER=offscreen). Without either SDL
// would draw into nothing and the player would see no window at all.
bool displayConfigured(const Environment& environment);

class App {
public:
    static constexpr float kMaxDelta = 0.1f;
    static constexpr float kHeadlessDelta = 1.0f / 60.0f;
    static constexpr double kFramePeriod = 1.0 / 60.0;
    static constexpr double kQuietFramePeriod = 1.0 / 30.0;
    static constexpr double kQuietAfter = 0.5;

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // A scene besides the game's (benchmarks); `first` makes it the one loaded at start.
    void addScene(const std::string& name, std::function<void()> builder, bool first = false);

    // Runs the game; answers the exit status.
    int run();

    engine::Engine& engine();
    // Seconds from the start of run() to the first presented frame; -1 before.
    double firstFrameSeconds() const { return firstFrame_; }
    long long framesRun() const { return frames_; }
    // Asked from any thread: the loop ends after the current frame.
    void stop();

private:
    struct Services;

    bool openStorage();
    bool openBackEnd();
    void registerScenes();
    void loop();
    bool writeScreenshot();
    long long framesPresented() const;

    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<StartupReport> startupReport_;
    std::string firstScene_;
    double start_ = 0;
    double firstFrame_ = -1;
    long long frames_ = 0;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace app
