// The SDL back end as the app sees it: a window with its renderer, input and
// sound, or a renderer that draws into memory. This header includes no SDL,
// so the app and the benchmarks never do.
//
// Promises:
//  - open() leaves a hidden window (showWindow() shows it) whose renderer is
//    installable at once; sizes are in pixels of the drawable (HiDPI aware);
//  - with sound asked for, the audio device is always there; it looks for
//    the sound output at the first sound, and without a sound device it is
//    closed and silent (one warning line);
//  - afterFrame() keeps the window's picture whole: when the window was
//    exposed, or invalidated and nobody drew, the last frame is drawn again;
//    after the first frame on screen it gives the window its icon.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Renderer.h"

namespace engine::sdl {

class SdlRenderer;
class SdlWindow;
class SdlAudioDevice;

struct BackendOptions {
    std::string title = "Kindred";
    int width = 540;  // window size in points
    int height = 960;
    bool fullscreen = false;
    bool audio = true;
    std::string iconPath;  // the window's icon, a PNG; "" for none
    // The window's class, which docks match with the desktop entry's StartupWMClass.
    std::string windowClass;
    // The SDL render driver when SDL_RENDER_DRIVER is not set; "" for the default.
    std::string renderDriver;
};

class SdlBackend {
public:
    // The window, its renderer and the sound; null with the reason in `error`.
    static std::unique_ptr<SdlBackend> open(const BackendOptions& options, std::string& error);
    // No window, no sound: a renderer drawing width × height pixels into memory.
    static std::unique_ptr<SdlBackend> offscreen(int width, int height, std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Renderer& renderer();
    // Null for an offscreen back end.
    AudioDevice* audio();
    bool hasWindow() const { return window_ != nullptr; }

    // The drawable in pixels, and the display's density (0 when unknown).
    int pixelWidth() const;
    int pixelHeight() const;
    float dpi() const;

    // Moves pending window events into `input`.
    void pollEvents(Input& input);
    // Sleeps until a window event or a wake() is pending or `seconds` have
    // passed (an infinite time: no limit); the event stays queued for
    // pollEvents(). Without a window it only sleeps.
    void waitForEvent(double seconds);
    // Thread-safe: a waitForEvent() in progress, or the next one, returns at once.
    void wake();
    // Called after every engine frame; see the promises above.
    void afterFrame();
    void showWindow();
    // Frames presented so far.
    long long framesPresented() const;

    // "software, x11" and the like: which drivers draw and sound.
    std::string rendererName() const;
    std::string videoDriverName() const;
    std::string audioDriverName() const;

    // Seconds on a monotonic clock.
    static double now();

private:
    SdlBackend() = default;

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    long long framesAtPoll_ = 0;
    // A wake event is queued and not yet polled: one is enough.
    std::atomic<bool> wakeQueued_{false};
};

}  // namespace engine::sdl
