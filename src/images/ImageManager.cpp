/*
 * Finds sprites by name or by chance among the registry's entries and leaves the loading to the
 * entry chosen, whose exceptions reach the caller.
 */
#include "images/ImageManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"

engine::SpritePtr ImageManager::GetSpriteByName(const std::string& name) const {
    for (const SpriteLoader& entry : SpriteLoaders)
        if (entry.name == name) return entry.Load();
    return nullptr;
}

engine::SpritePtr ImageManager::GetRandomSprite() const {
    if (SpriteLoaders.empty()) return nullptr;
    // With five entries the call is range(0, 4), whose upper bound is left out, so indices 0 to 3
    // can come up.
    int count = static_cast<int>(SpriteLoaders.size());
    int index = engine::Random::range(0, count - 1);
    return SpriteLoaders[static_cast<std::size_t>(index)].Load();
}

void ImageManager::TestAtlas() {
    // The limit is drawn anew before each pass, so the loop ends at the first draw that is not
    // above `counter`.
    for (int counter = 0; counter < engine::Random::range(1, 10); ++counter) {
        engine::GameObject& object = engine::GameObject::create("TestSprite");
        object.addComponent<engine::Image>().sprite = GetRandomSprite();
        float x = static_cast<float>(engine::Random::range(1, 10));
        float y = static_cast<float>(engine::Random::range(1, 10));
        object.setWorldPosition({x, y, 0});
    }
}

void ImageManager::fields(engine::FieldVisitor& v) {
    for (std::size_t i = 0; i < SpriteLoaders.size(); ++i)
        v.value("SpriteLoaders[" + std::to_string(i) + "]",
                SpriteLoaders[i].name + " @" + std::to_string(SpriteLoaders[i].indexInAtlas));
    // Empty atlas pointers are passed over, but the others keep their true index.
    for (std::size_t i = 0; i < AtlasLoaders.size(); ++i)
        if (AtlasLoaders[i]) v.value("AtlasLoaders[" + std::to_string(i) + "]", AtlasLoaders[i]->name);
}
