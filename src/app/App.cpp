#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/Gallery.h"
#include "app/StartupReport.h"
#include "devtools/AutoPlayer.h"
#include "localization/LanguageManager.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/media/Media.h"
#include "platform/media/PngCodec.h"
#include "platform/store/Files.h"
#include "platform/store/Paths.h"
#include "platform/store/Storage.h"
#include "platform/system/FolderLock.h"
#include "platform/system/PushService.h"
#include "platform/system/StopSignals.h"
#include "scenes/GameScenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/backend/web/WebPage.h"
#endif

namespace app {

namespace {

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool nonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace

bool displayConfigured(const Environment& env) {
    return nonEmpty(env("DISPLAY")) || nonEmpty(env("WAYLAND_DISPLAY")) || nonEmpty(env("SDL_VIDEODRIVER"));
}

// What the app opened for the engine, closed in the reverse order.
struct App::Services {
    std::unique_ptr<engine::StopSignals> signals;
    engine::FolderLock folderLock;
    std::unique_ptr<engine::Storage> storage;
    std::unique_ptr<engine::sdl::SdlBackend> sdl;
    std::unique_ptr<engine::NullRenderer> nullRenderer;
    std::unique_ptr<engine::NullAudioDevice> nullAudio;
    engine::Renderer* renderer = nullptr;

    ~Services() {
        signals.reset();
        engine::Media::setRenderer(nullptr);
        engine::Media::setAudioDevice(nullptr);
        sdl.reset();
        nullRenderer.reset();
        nullAudio.reset();
        storage.reset();
    }
};

App::App(Options options)
    : options_(std::move(options)),
      engine_(std::make_unique<engine::Engine>()),
      services_(std::make_unique<Services>()) {
    if (options_.startupReport) startupReport_ = std::make_unique<StartupReport>();
}

App::~App() {
    // The scene lets go of its sprites and sounds before their back end closes.
    engine_.reset();
    // The signal watcher calls wake(), which reads the services: it ends while
    // they still stand (resetting services_ empties the pointer before their
    // destructor stops the watcher).
    services_->signals.reset();
    services_.reset();
    engine::Log::detachFile();
}

engine::Engine& App::engine() { return *engine_; }

void App::stop() {
    stopRequested_ = true;
    wake();
}

void App::addScene(const std::string& name, std::function<void()> builder, bool first) {
    engine_->registerScene(name, std::move(builder));
    if (first) firstScene_ = name;
}

bool App::openStorage() {
    engine::PathOptions pathOptions;
    pathOptions.dataDir = options_.dataDir;
    pathOptions.assetsDir = options_.assetsDir;
    engine::Paths paths = engine::resolvePaths(pathOptions);
    std::string error;
    if (!engine::files::createDirectory(paths.dataDir, &error)) {
        engine::Log::warning("cannot make the data folder " + paths.dataDir + ": " + error);
    } else {
        // Two copies on one folder would each save their own view of the
        // progress and roll the other's back: the second one is refused.
        std::string holder;
        switch (services_->folderLock.take(paths.dataDir, holder, error)) {
            case engine::FolderLock::Result::held: {
                std::string who = holder.empty() ? "" : " (process " + holder + ")";
                std::fprintf(stderr,
                             "kindred: another copy of the game%s is using the data folder %s; close it first, or "
                             "give this one its own folder with --data-dir\n",
                             who.c_str(), paths.dataDir.c_str());
                return false;
            }
            case engine::FolderLock::Result::failed:
                engine::Log::warning("cannot lock the data folder (a second copy would not be kept out): " + error);
                break;
            case engine::FolderLock::Result::taken:
                break;
        }
        if (!engine::Log::attachFile(paths.dataDir + "/kindred.log"))
            engine::Log::warning("cannot write the log file in " + paths.dataDir);
    }
    engine::Media::setAssetsRoot(paths.assetsRoot);
    services_->storage = std::make_unique<engine::Storage>(paths);
    return true;
}

bool App::openBackEnd() {
    Services& s = *services_;
    std::string error;
    if (options_.headless && options_.screenshot.empty()) {
        s.nullRenderer = std::make_unique<engine::NullRenderer>();
        s.renderer = s.nullRenderer.get();
    } else if (options_.headless) {
        // A picture of a headless run is drawn into memory, with no window.
        s.sdl = engine::sdl::SdlBackend::offscreen(options_.windowWidth, options_.windowHeight, error);
        if (!s.sdl) {
            std::fprintf(stderr, "kindred: cannot draw offscreen: %s\n", error.c_str());
            return false;
        }
        s.renderer = &s.sdl->renderer();
    } else {
        engine::sdl::BackendOptions b;
        b.width = options_.windowWidth;
        b.height = options_.windowHeight;
        b.fullscreen = options_.fullscreen;
        b.iconPath = engine::Media::packagedFile("icon.png");
        // The desktop entry's StartupWMClass.
        b.windowClass = "kindred";
        s.sdl = engine::sdl::SdlBackend::open(b, error);
        if (!s.sdl) {
            std::fprintf(stderr, "kindred: cannot open the window: %s\n", error.c_str());
            return false;
        }
        s.renderer = &s.sdl->renderer();
    }
    engine::AudioDevice* audio = s.sdl ? s.sdl->audio() : nullptr;
    if (!audio) {
        s.nullAudio = std::make_unique<engine::NullAudioDevice>(true, false);
        audio = s.nullAudio.get();
    }
    engine::Media::setRenderer(s.renderer);
    engine::Media::setAudioDevice(audio);

    engine::Screen& screen = engine_->screen();
    if (s.sdl) {
        screen.width = s.sdl->pixelWidth();
        screen.height = s.sdl->pixelHeight();
        screen.dpi = s.sdl->dpi();
        std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " pixels";
        if (s.sdl->hasWindow())
            engine::Log::info("window " + size + ", drawn by " + s.sdl->rendererName() + " on " +
                              s.sdl->videoDriverName() + ", sound " + s.sdl->audioDriverName());
        else
            engine::Log::info("drawing " + size + " into memory");
    } else {
        screen.width = options_.windowWidth;
        screen.height = options_.windowHeight;
        screen.dpi = 0;
    }
    return true;
}

void App::registerScenes() {
    scenes::SceneOptions sceneOptions;
    sceneOptions.devLevels = options_.devLevels;
    sceneOptions.autoplay = options_.autoplay;
    sceneOptions.dev = options_.dev;
    scenes::registerGameScenes(*engine_, sceneOptions);
    // A scene added with addScene(..., true) starts instead of the game's.
    if (!firstScene_.empty()) return;
    if (options_.gallery) {
        registerGalleryScene(*engine_);
        firstScene_ = kGalleryScene;
    } else if (engine_->hasScene("Loading")) {
        firstScene_ = "Loading";
    }
}

int App::run() {
    if (!begin()) return 1;
#ifdef __EMSCRIPTEN__
    // The browser calls every frame from its own frame callback and the page
    // lives on after main returns: a loop here would freeze the tab.
    emscripten_set_main_loop_arg(&App::browserFrame, this, 0, false);
    return 0;
#else
    loop();
    return finish();
#endif
}

#ifdef __EMSCRIPTEN__
void App::browserFrame(void* self) {
    App& app = *static_cast<App*>(self);
    bool going = app.frame();
    // Whatever was saved this frame reaches the browser's storage, so that a
    // closed tab loses nothing.
    if (engine::files::atomicWrites() != app.writesSaved_) {
        app.writesSaved_ = engine::files::atomicWrites();
        engine::web::saveStorage();
    }
    if (going) return;
    emscripten_cancel_main_loop();
    app.finish();
    engine::web::saveStorage();
}
#endif

bool App::begin() {
    start_ = now();
    if (!options_.headless && !displayConfigured([](const std::string& name) -> std::optional<std::string> {
            const char* v = std::getenv(name.c_str());
            return v ? std::optional<std::string>(v) : std::nullopt;
        })) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return false;
    }
    if (options_.seedSet)
        engine::Random::seed(options_.seed);
    else
        engine::Random::seedFromSystem();
    if (!options_.lang.empty()) LanguageManager::OverrideDeviceLanguage(options_.lang);

    // Before the back end opens, so that these are the only handlers.
    services_->signals = std::make_unique<engine::StopSignals>();
    if (!openStorage()) return false;
    if (!openBackEnd()) return false;
    engine_->setWakeHandler([this] { wake(); });
    services_->signals->setWake([this] { wake(); });
    // A headless run with a frame count, or one the bot plays, runs flat out;
    // any other waits like a window.
    paced_ = !options_.headless || (options_.frames < 0 && options_.autoplay == 0);
    registerScenes();
    if (!firstScene_.empty()) engine_->loadScene(firstScene_);
    if (services_->sdl) services_->sdl->showWindow();
    lastFrame_ = now();
    return true;
}

int App::finish() {
    if (int signal = engine::StopSignals::received())
        engine::Log::info(std::string("stopping at the request of ") + signalName(signal));
    // The push service's threads post to the engine: they end before it does.
    engine::push::PushService::shutdown();

    int status = 0;
    if (startupReport_) {
        std::fputs(startupReport_->text().c_str(), startupReport_->ready() ? stdout : stderr);
        if (!startupReport_->ready()) {
            std::fprintf(stderr, "kindred: the main menu was not ready after %lld frames\n", frames_);
            status = 1;
        }
    }
    if (!options_.screenshot.empty() && !writeScreenshot()) status = 1;
    // A headless bot run that won nothing is a failed run (a script waits on it), unless it was told to stop.
    if (options_.headless && options_.autoplay > 0 && !engine::StopSignals::received()) {
        AutoPlayer* bot = engine_->findObjectOfType<AutoPlayer>();
        if (!bot || bot->won == 0) {
            std::fprintf(stderr, "kindred: the bot won 0 of the %d levels it was to play\n", options_.autoplay);
            status = 1;
        }
    }
    services_->storage->prefs().flush();
    return status;
}

void App::loop() {
    while (frame()) wait();
}

bool App::frame() {
    if (stopRequested_ || engine::StopSignals::received() || (options_.frames >= 0 && frames_ >= options_.frames))
        return false;
    Services& s = *services_;
    engine::Engine& e = *engine_;
    double frameStart = now();
    if (s.sdl) s.sdl->pollEvents(e.input());
    float dt = kHeadlessDelta;
    if (!options_.headless) {
        double waited = std::min(waited_, frameStart - lastFrame_);
        dt = static_cast<float>(std::min(frameStart - lastFrame_ - waited, double(kMaxDelta)) + waited);
    }
    lastFrame_ = frameStart;
    long long presented = framesPresented();
    waited_ = 0;
    // A frame that loads a scene or starts its objects leaves the preferences
    // to the first frame after, which comes once the menu is on screen.
    bool settingUp = e.setupPending();
    e.tick(dt);
    // A frame is on the screen once the tick has presented it: what follows
    // (the window's icon, the preferences) is not part of showing it.
    notePresented();
    if (s.nullAudio) s.nullAudio->advance(dt);
    if (s.sdl) s.sdl->afterFrame();
    // An exposed window's repaint presents too.
    notePresented();
    if (framesPresented() != presented) lastPresent_ = frameStart;
    s.storage->prefs().endFrame(settingUp || e.setupPending());
    ++frames_;
    if (e.quitRequested()) return false;
    if (startupReport_ && startupReport_->poll(e, framesPresented(), StartupClock::now())) return false;
    return !stopRequested_ && !engine::StopSignals::received() && (options_.frames < 0 || frames_ < options_.frames);
}

void App::notePresented() {
    if (firstFrame_ >= 0 || !services_->sdl || services_->sdl->framesPresented() == 0) return;
    firstFrame_ = now() - start_;
    if (startupReport_) startupReport_->framePresented(StartupClock::now());
    engine::Log::info("first frame after " + std::to_string(static_cast<int>(firstFrame_ * 1000 + 0.5)) + " ms");
}

void App::wake() {
    if (services_->sdl && services_->sdl->hasWindow()) {
        services_->sdl->wake();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(waitMutex_);
        woken_ = true;
    }
    waitChanged_.notify_one();
}

void App::wait() {
    if (!paced_) return;
    Services& s = *services_;
    double begun = now();
    // A window run of a given number of frames is a timed run: every frame comes.
    double next = options_.frames >= 0 ? 0 : engine_->nextWakeIn();
    // Preferences a set-up frame left waiting are written by the next frame,
    // however quiet the screen.
    if (s.storage->prefs().hasPendingChanges()) next = std::min(next, double(kFramePeriod));
    // Frames that follow each other start at most every kFramePeriod; after a
    // wait, only a frame that drew counts, so that a wake that brought no
    // input (the server's raw pointer events come before the motion) never
    // holds back the frame that answers the move.
    double earliest = (next > 0 ? lastPresent_ : lastFrame_) + kFramePeriod;
    // The frames that load a scene and start its objects come at once: the
    // menu then answers right after the loading screen's wait.
    if (engine_->setupPending()) earliest = 0;
    if (next > 0 && s.sdl && s.sdl->hasWindow()) {
        s.sdl->waitForEvent(next);
    } else if (next > 0) {
        std::unique_lock<std::mutex> lock(waitMutex_);
        auto woken = [this] { return woken_ || stopRequested_ || engine::StopSignals::received(); };
        if (std::isfinite(next))
            waitChanged_.wait_for(lock, std::chrono::duration<double>(next), woken);
        else
            waitChanged_.wait(lock, woken);
        woken_ = false;
    }
    double pause = earliest - now();
    if (pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
    waited_ += now() - begun;
}

long long App::framesPresented() const {
    if (services_->sdl) return services_->sdl->framesPresented();
    return services_->nullRenderer ? services_->nullRenderer->framesDrawn() : 0;
}

bool App::writeScreenshot() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!services_->renderer || !services_->renderer->readPixels(rgba, w, h)) {
        std::fprintf(stderr, "kindred: no frame to write to %s\n", options_.screenshot.c_str());
        return false;
    }
    std::string error;
    if (!engine::writePngFile(options_.screenshot, rgba, w, h, error)) {
        std::fprintf(stderr, "kindred: cannot write %s: %s\n", options_.screenshot.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace app
