/*
 * Measures the region before the texture pointer is moved away; an empty texture yields no sprite,
 * not an empty one.
 */
#include "platform/media/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::whole(TexturePtr texture, std::string name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->region = {0, 0, texture->width(), texture->height()};
    sprite->texture = std::move(texture);
    sprite->name = std::move(name);
    return sprite;
}

}  // namespace engine
