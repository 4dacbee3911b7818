// The sprite registry: turns a card's name into its picture.
//
// Lookups walk `SpriteLoaders` in order and the first entry of exactly the
// name asked (case-sensitive, nothing trimmed or removed) wins; a name no
// entry carries answers no sprite. Callers clean card names first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "images/AtlasLoader.h"
#include "images/SpriteLoader.h"
#include "platform/core/Component.h"
#include "platform/media/Sprite.h"
#include "platform/media/Texture.h"

class ImageManager : public engine::ComponentOf<ImageManager> {
public:
    // Held for the registry's whole life; nothing reads them.
    std::vector<engine::TexturePtr> KeepLoaded;
    std::vector<SpriteLoader> SpriteLoaders;
    // The atlases; lookups go through each entry's own atlas, not this list.
    std::vector<std::shared_ptr<AtlasLoader>> AtlasLoaders;

    engine::SpritePtr GetSpriteByName(const std::string& name) const;
    // A sprite drawn from every entry but the last (the only one when alone).
    engine::SpritePtr GetRandomSprite() const;
    // Developer aid: scatters a random number of random sprites over the scene.
    void TestAtlas();

    void fields(engine::FieldVisitor& v) override;
};
