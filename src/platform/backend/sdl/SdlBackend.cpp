#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
}

void SdlBackend::showWindow() {
    if (window_) window_->show();
}

long long SdlBackend::framesPresented() const { return renderer_->framesEnded(); }

std::string SdlBackend::rendererName() const { return renderer_->driverName(); }
std::string SdlBackend::videoDriverName() const { return window_ ? window_->videoDriver() : "none"; }
std::string SdlBackend::audioDriverName() const {
    if (!audio_) return "none";
    std::string name = audio_->driverName();
    return name.empty() ? "silent" : name;
}

double SdlBackend::now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

namespace {

// An SDL stream that appends what is written to a byte vector, so that the
// encoded picture can be written to its file with every error seen.
SDL_RWops* vectorStream(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Only "where am I" (the end) is needed by an encoder that writes straight through.
        if (whence != RW_SEEK_CUR && whence != RW_SEEK_END) return -1;
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes the whole of `bytes` to `path`; a short write, a full disk or a
// failing close all count as failures.
bool writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing could be written";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4) {
        error = "no picture to write";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> png;
    SDL_RWops* stream = vectorStream(png);
    bool encoded = stream && IMG_SavePNG_RW(surface, stream, 1) == 0;
    if (!encoded) error = stream ? IMG_GetError() : SDL_GetError();
    SDL_FreeSurface(surface);
    return encoded && writeAll(path, png, error);
}

}  // namespace engine::sdl
