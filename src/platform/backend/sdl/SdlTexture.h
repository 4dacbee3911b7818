// A texture that lives in an SDL renderer. It frees itself with the renderer
// gone or not: the renderer outlives every texture it hands out only if the
// game lets go of its sprites first, so a texture checks before it frees.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/media/Texture.h"

namespace engine::sdl {

class SdlTexture : public Texture, public std::enable_shared_from_this<SdlTexture> {
public:
    // Takes ownership of `texture`; `alive` tells whether its renderer still exists.
    SdlTexture(SDL_Texture* texture, int width, int height, std::shared_ptr<bool> alive)
        : texture_(texture), width_(width), height_(height), rendererAlive_(std::move(alive)) {}
    ~SdlTexture() override {
        if (*rendererAlive_) SDL_DestroyTexture(texture_);
    }
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Texture* handle() const { return texture_; }

private:
    SDL_Texture* texture_;
    int width_, height_;
    std::shared_ptr<bool> rendererAlive_;
};

}  // namespace engine::sdl
