/*
 * Asks the renderer for a texture when no earlier one is still alive, and remembers it through a
 * weak reference, so the returned pointer is what keeps it.
 */
#include "platform/media/OnDemandTexture.h"

#include <cstdint>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/Media.h"

namespace engine {

TexturePtr OnDemandTexture::texture() const {
    if (TexturePtr held = made_.lock()) return held;
    Renderer* renderer = Media::renderer();
    // A missing renderer returns here without setting failed_, so a later call can still succeed
    // once one is installed.
    if (!renderer || failed_) return nullptr;
    TexturePtr made;
    if (!renderer->needsPixels()) {
        // Such a renderer keeps only the size.
        std::vector<std::uint8_t> blank(std::size_t(width_) * std::size_t(height_) * 4);
        made = renderer->createTexture(width_, height_, blank.data());
    } else if (std::optional<DecodedPicture> picture = decode_();
               picture && picture->width == width_ && picture->height == height_) {
        made = renderer->createTexture(width_, height_, picture->rgba.data());
    }
    if (!made) {
        failed_ = true;
        Log::error("picture " + name_ + " cannot be loaded");
        return nullptr;
    }
    made_ = made;
    return made;
}

}  // namespace engine
