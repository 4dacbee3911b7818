// One entry of the sprite registry: a sprite's name and where it sits in
// which atlas. Entries order by name, compared byte by byte.
#pragma once

#include <memory>
#include <string>

#include "images/AtlasLoader.h"
#include "platform/media/Sprite.h"

struct SpriteLoader {
    // Without extension; compared exactly and case-sensitively.
    std::string name;
    std::shared_ptr<AtlasLoader> atlas;
    // Position in the sprites that loading the atlas yields.
    int indexInAtlas = 0;

    SpriteLoader() = default;
    SpriteLoader(std::string Name, std::shared_ptr<AtlasLoader> Atlas, int IndexInAtlas)
        : name(std::move(Name)), atlas(std::move(Atlas)), indexInAtlas(IndexInAtlas) {}

    // The sprite at `indexInAtlas` of its atlas; throws std::out_of_range when
    // the atlas has no such position, std::logic_error when there is no atlas.
    engine::SpritePtr Load() const;

    // Negative, zero or positive as this name sorts before, with or after the other's.
    int CompareTo(const SpriteLoader& other) const;
};
