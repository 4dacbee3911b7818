// A picture whose texture exists only while a frame shows it, so that a screen
// keeps in memory the few pictures it shows, not every picture it could.
//
// Drawing records it through DrawList, which records in its place the texture
// made for it and keeps that with the frame's commands. The texture is made
// on the main thread by the installed renderer the first time a frame shows
// the picture, shared by every sprite and every frame that shows it while one
// does (so no picture is ever held twice), and freed with the last recorded
// frame that showed it; the next frame to show it makes it again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/PngDecoder.h"
#include "platform/media/Texture.h"

namespace engine {

class OnDemandTexture : public Texture {
public:
    // Decodes the picture; empty when it cannot. Called on the main thread.
    using Decode = std::function<std::optional<DecodedPicture>()>;

    // `name` says which picture a failure concerns in the log.
    OnDemandTexture(int width, int height, std::string name, Decode decode)
        : width_(width), height_(height), name_(std::move(name)), decode_(std::move(decode)) {}

    int width() const override { return width_; }
    int height() const override { return height_; }

    // The texture to draw: the one a frame still holds, or one made now.
    // Empty without a renderer or when the picture cannot be decoded; that is
    // logged once, and no later call tries again.
    TexturePtr texture() const;
    // True while some frame holds the texture.
    bool resident() const { return !made_.expired(); }

private:
    int width_, height_;
    std::string name_;
    Decode decode_;
    mutable std::weak_ptr<Texture> made_;
    mutable bool failed_ = false;
};

}  // namespace engine
