/*
 * Reads and checks an atlas index completely before touching the registry, then adds one
 * AtlasLoader that the new sprite entries share.
 */
#include "images/AtlasIndex.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "images/ImageManager.h"
#include "platform/core/Log.h"
#include "platform/store/JsonNode.h"
#include "platform/store/Storage.h"

bool RegisterAtlasSprites(ImageManager& manager, const std::string& atlasPath) {
    std::optional<std::string> text = engine::Storage::current().resources().loadText(atlasPath);
    if (!text) {
        engine::Log::error("Sprite registry: no atlas index " + atlasPath);
        return false;
    }
    engine::JsonNode index;
    try {
        index = engine::JsonNode::parse(*text);
    } catch (const engine::JsonError& e) {
        engine::Log::error("Sprite registry: damaged atlas index " + atlasPath + ": " + e.what());
        return false;
    }
    if (!index["sprites"].isArray()) {
        engine::Log::error("Sprite registry: atlas index " + atlasPath + " has no sprite list");
        return false;
    }
    // Without a name in the index, the last part of the path serves: "Atlases/ImgBasePack" gives
    // "ImgBasePack", the name by which AtlasLoader::Load recognises the preloaded atlas.
    std::string name = index["name"].textOrEmpty();
    if (name.empty()) name = std::filesystem::path(atlasPath).filename().string();

    auto atlas = std::make_shared<AtlasLoader>(atlasPath, name);
    std::vector<engine::JsonNode> entries = index["sprites"].children();
    // The length matters for the preloaded atlas: grabSprites copies no more sprites than there
    // are places here.
    atlas->sprites.resize(entries.size());
    manager.AtlasLoaders.push_back(atlas);
    for (std::size_t i = 0; i < entries.size(); ++i)
        manager.SpriteLoaders.emplace_back(entries[i]["name"].textOrEmpty(), atlas, static_cast<int>(i));
    return true;
}
