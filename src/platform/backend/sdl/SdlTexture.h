// A texture that lives in an SDL renderer. SDL frees every texture with its
// renderer, so a texture that outlives its renderer (a sprite the game still
// holds at quit) must not free itself again: it checks the renderer's flag.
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
