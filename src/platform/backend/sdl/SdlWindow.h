// The game's one window: SDL's video set-up, the window itself, its size in
// points and pixels, the display's density, and the event pump that feeds
// the engine's input.
//
// The window opens hidden so that a renderer can be attached without SDL
// recreating it; show() makes it visible. Its icon comes later, from
// setIcon(): decoding and sending it would hold back the first picture.
// It is resizable and asks for a high-density drawable: every size the game
// sees is in pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/SdlEvents.h"
#include "platform/core/Input.h"

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Kindred";
    int width = 540;  // points
    int height = 960;
    bool fullscreen = false;  // the desktop's size, without a mode change
    std::string iconPath;     // a PNG for the title bar and task switcher; "" for none
    std::string windowClass;  // X11 class and Wayland app id; "" for SDL's (the program's name)
};

class SdlWindow {
public:
    // Starts SDL's video and events and opens the window. Answers null with
    // SDL's reason in `error` when either fails.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    void show();
    // Sets the icon named in the options, the first time only; a missing or
    // unreadable file leaves the window without one.
    void setIcon();

    WindowMetrics metrics() const;
    // Dots per inch of the window's display; 0 when SDL cannot tell.
    float dpi() const;
    // SDL's name of the video driver in use ("x11", "wayland", "offscreen").
    std::string videoDriver() const;

    // Moves every pending SDL event into `input`; answers how many engine
    // events it produced.
    int pollEvents(Input& input);
    // Whether the window was exposed or changed size since the last call:
    // its picture must be drawn again.
    bool takeExposed();

private:
    SdlWindow(SDL_Window* window, std::string iconPath);
    void translate(const SDL_Event& event, Input& input, int& count);

    SDL_Window* window_;
    std::string iconPath_;  // "" once set
    SdlEventTranslator translator_;
    bool exposed_ = false;
};

}  // namespace engine::sdl
