#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/system/Clipboard.h"

namespace engine::sdl {

std::unique_ptr<SdlBackend> SdlBackend::open(const BackendOptions& options, std::string& error) {
    auto backend = std::unique_ptr<SdlBackend>(new SdlBackend());
    WindowOptions w;
    w.title = options.title;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.iconPath = options.iconPath;
    w.windowClass = options.windowClass;
    backend->window_ = SdlWindow::open(w, error);
    if (!backend->window_) return nullptr;
    std::string driver = options.renderDriver.empty() ? SdlRenderer::defaultDriver() : options.renderDriver;
    backend->renderer_ = SdlRenderer::forWindow(backend->window_->handle(), driver, error);
    if (!backend->renderer_) return nullptr;
    if (options.audio) backend->audio_ = std::make_unique<SdlAudioDevice>();
    Clipboard::setWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    return backend;
}

std::unique_ptr<SdlBackend> SdlBackend::offscreen(int width, int height, std::string& error) {
    auto backend = std::unique_ptr<SdlBackend>(new SdlBackend());
    backend->renderer_ = SdlRenderer::offscreen(width, height, error);
    if (!backend->renderer_) return nullptr;
    return backend;
}

SdlBackend::~SdlBackend() {
    if (window_) Clipboard::setWriter(nullptr);
    audio_.reset();
    renderer_.reset();
    window_.reset();
}

Renderer& SdlBackend::renderer() { return *renderer_; }
AudioDevice* SdlBackend::audio() { return audio_.get(); }

int SdlBackend::pixelWidth() const { return window_ ? window_->metrics().pixelWidth : renderer_->outputWidth(); }
int SdlBackend::pixelHeight() const { return window_ ? window_->metrics().pixelHeight : renderer_->outputHeight(); }
float SdlBackend::dpi() const { return window_ ? window_->dpi() : 0; }

void SdlBackend::pollEvents(Input& input) {
    framesAtPoll_ = renderer_->framesEnded();
    if (window_) window_->pollEvents(input);
    // Cleared after the poll, not before: a wake that lands during the poll
    // has its event drained with the rest, and a flag left set would swallow
    // every later wake, so that a signal or posted work waited for input.
    // Whatever a wake announces is looked at later in this frame.
    wakeQueued_ = false;
}

void SdlBackend::waitForEvent(double seconds) {
    if (seconds <= 0) return;
    if (window_ && !std::isfinite(seconds)) {
        SDL_WaitEvent(nullptr);
        return;
    }
    // Rounded up, so that a wait for a moment never ends just before it.
    double ms = std::ceil(std::min(seconds, 86400.0) * 1000.0);
    if (window_)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    else
        SDL_Delay(static_cast<Uint32>(ms));
}

void SdlBackend::wake() {
    if (!window_ || wakeQueued_.exchange(true)) return;
    // The event itself means nothing to the translator; its arrival ends the wait.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    if (SDL_PushEvent(&event) != 1) wakeQueued_ = false;
}

void SdlBackend::afterFrame() {
    bool exposed = window_ && window_->takeExposed();
    // Still invalidated after the frame: nobody draws, so keep showing what was shown.
    bool invalidated = renderer_->takeInvalidated();
    if ((exposed || invalidated) && renderer_->framesEnded() == framesAtPoll_) renderer_->repaint();
    if (window_ && renderer_->framesEnded() > 0) window_->setIcon();
}

void SdlBackend::showWindow() {
    if (window_) window_->show();
}

long long SdlBackend::framesPresented() const { return renderer_->framesEnded(); }

std::string SdlBackend::rendererName() const { return renderer_->driverName(); }
std::string SdlBackend::videoDriverName() const { return window_ ? window_->videoDriver() : "none"; }
std::string SdlBackend::audioDriverName() const {
    if (!audio_) return "none";
    if (!audio_->isOpen()) return "silent";
    // The output is looked for at the first sound, after the first frame.
    std::string name = audio_->driverName();
    return name.empty() ? "opened at the first sound" : name;
}

double SdlBackend::now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace engine::sdl
