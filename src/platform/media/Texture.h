// A picture the renderer can draw: made by the back end from pixels or a PNG.
//
// Textures are shared: sprites keep their texture alive. A texture belongs to
// the renderer that made it and is drawn only through that renderer.
#pragma once

#include <memory>

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;   // pixels
    virtual int height() const = 0;  // pixels
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
