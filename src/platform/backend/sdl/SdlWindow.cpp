#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/media/PngCodec.h"
#include "platform/store/Files.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebPage.h"
#endif

namespace engine::sdl {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    // A finger must not also move the mouse, nor the mouse a finger: the
    // translator drops such events, and SDL need not make them at all.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The Android-style back key arrives as a key, never as a quit.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A puzzle waits for the player as long as they like: the screen may
    // blank meanwhile, as it does for any other desktop program. Keeping it
    // awake also cost a message-bus call at every start.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL reads the class from the environment when its video starts; one the
    // user set wins.
    if (!options.windowClass.empty()) {
        ::setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
    }
    // The game reads keys, never typed text, so X's input method needs no
    // compose table: parsing the locale's (some 5,700 lines) was a fifth of
    // the start-up's CPU. A table the user names is still read.
    ::setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // When no window system answers (no X server, no libX11, no Wayland)
    // SDL falls back to drawing into memory, and the game would run where
    // nobody sees it. Only a run that asks for that (SDL_VIDEODRIVER) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && SDL_strcmp(driver, "offscreen") == 0 && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no window system answered (X11 on DISPLAY, or Wayland)";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Without a window manager (a bare X server) nobody applies the
        // full-screen state, so the window starts with the display's size.
        SDL_Rect display;
        if (SDL_GetDisplayBounds(0, &display) == 0) place = display;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (!window) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 64, 64);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, options.iconPath));
}

SdlWindow::SdlWindow(SDL_Window* window, std::string iconPath) : window_(window), iconPath_(std::move(iconPath)) {
    translator_.setMetrics(metrics());
#ifdef __EMSCRIPTEN__
    // The browser's SDL turns a cancelled touch into a lift; the page remembers which.
    translator_.fingerCancelled = [](SDL_FingerID finger) { return web::takeCancelledTouch(finger); };
#endif
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::show() { SDL_ShowWindow(window_); }

void SdlWindow::setIcon() {
    if (iconPath_.empty()) return;
    std::string path = std::move(iconPath_);
    iconPath_.clear();
    files::ReadFailure failure;
    std::string error;
    if (!files::checkReadable(path, failure)) return;
    std::optional<DecodedPicture> icon = readPngFile(path, error);
    if (!icon) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

WindowMetrics SdlWindow::metrics() const {
    WindowMetrics m;
    SDL_GetWindowSize(window_, &m.pointWidth, &m.pointHeight);
    SDL_GetWindowSizeInPixels(window_, &m.pixelWidth, &m.pixelHeight);
    m.pixelWidth = std::max(m.pixelWidth, 1);
    m.pixelHeight = std::max(m.pixelHeight, 1);
    return m;
}

float SdlWindow::dpi() const {
    int display = SDL_GetWindowDisplayIndex(window_);
    float diagonal = 0;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal > 0 ? diagonal : 0;
}

std::string SdlWindow::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void SdlWindow::translate(const SDL_Event& event, Input& input, int& count) {
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) translator_.setMetrics(metrics());
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
            exposed_ = true;
    }
    std::vector<InputEvent> out;
    translator_.translate(event, out);
    for (const InputEvent& e : out) input.push(e);
    count += static_cast<int>(out.size());
}

int SdlWindow::pollEvents(Input& input) {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, input, count);
    return count;
}

bool SdlWindow::takeExposed() {
    bool was = exposed_;
    exposed_ = false;
    return was;
}

}  // namespace engine::sdl
