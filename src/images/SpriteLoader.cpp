/*
 * Resolves an entry by asking its atlas for the full sprite list at each call and taking one
 * position from it.
 */
#include "images/SpriteLoader.h"

#include <stdexcept>
#include <vector>

engine::SpritePtr SpriteLoader::Load() const {
    if (!atlas) throw std::logic_error("SpriteLoader: \"" + name + "\" has no atlas");
    std::vector<engine::SpritePtr> sprites = atlas->Load();
    // Checked after loading, since the list's real length is not known before.
    if (indexInAtlas < 0 || indexInAtlas >= static_cast<int>(sprites.size()))
        throw std::out_of_range("SpriteLoader: \"" + name + "\" has index " + std::to_string(indexInAtlas) +
                                " in atlas \"" + atlas->name + "\" of " + std::to_string(sprites.size()) + " sprites");
    return sprites[static_cast<std::size_t>(indexInAtlas)];
}

int SpriteLoader::CompareTo(const SpriteLoader& other) const {
    // Reduces the result of compare, whose size is unspecified, to -1, 0 or 1.
    int c = name.compare(other.name);
    return (c > 0) - (c < 0);
}
