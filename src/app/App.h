// The game's application: everything between the command line and the
// engine. It opens the window (or runs headless), installs the renderer, the
// sound, the storage, the log file and the random seed, loads the first
// scene and drives the main loop until the game quits or --frames runs out.
//
// One frame, frame(): window events into the engine's input,
// engine.tick(dt), then the back end keeps the picture whole (the UI draws
// and presents in the Render phase, and only when its picture changed). dt is
// the real time since the last frame, where the time the loop spent working
// counts at most kMaxDelta, so a stall does not fast-forward the game, while
// time spent waiting on purpose counts in full; headless runs pass a fixed
// kHeadlessDelta.
//
// Between frames the desktop driver, loop(), blocks until input arrives,
// wake() is called (work posted from another thread), or the engine's next
// scheduled moment (Engine::nextWakeIn): a still screen costs nothing. Input
// after a quiet spell is answered by a frame at once; frames that follow
// each other start at most every kFramePeriod. A window run with --frames
// draws every frame at that period (a timed run); headless runs with a frame
// count, or played by the bot, run flat out. Another driver (the browser's
// frame callback) calls begin(), frame() until it answers false, finish().
//
// SIGINT, SIGTERM and SIGHUP end the run like closing the window: the loop
// stops after its frame, the preferences are flushed and run() answers 0.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // A scene besides the game's (benchmarks); `first` makes it the one loaded at start.
    void addScene(const std::string& name, std::function<void()> builder, bool first = false);

    // Runs the game: begin(), loop(), finish(); answers the exit status. In a
    // browser it answers after begin() and the page's frame callback drives
    // frame(), then finish().
    int run();

    // Opens everything and loads the first scene; false when the game cannot run.
    bool begin();
    // One pass of the main loop; false when the game should stop (quit,
    // --frames reached, stop(), the start-up report done).
    bool frame();
    // The desktop driver: frame() until it answers false, waiting in between.
    void loop();
    // The end of a run, for every driver: the push service stops, the
    // start-up report and the screenshot are written, the preferences
    // flushed. Answers the exit status.
    int finish();
    // Thread-safe: a loop waiting between frames starts the next one.
    void wake();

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
    void wait();
    // Notes the moment the first frame reached the screen, once.
    void notePresented();
#ifdef __EMSCRIPTEN__
    // The browser's driver: one frame() from the page's frame callback.
    static void browserFrame(void* self);
    long long writesSaved_ = 0;
#endif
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
    // Headless waits, which have no window events to wake them.
    std::mutex waitMutex_;
    std::condition_variable waitChanged_;
    bool woken_ = false;
    bool paced_ = true;
    double lastFrame_ = 0;
    double lastPresent_ = 0;  // the start of the last frame that drew
    double waited_ = 0;       // seconds spent in wait() since the last frame
};

}  // namespace app
