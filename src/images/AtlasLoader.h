// One atlas of the sprite registry: where its sprites are loaded from.
//
// "ImgBasePack" is served from the atlas the preloader loaded at start, into
// `sprites` (whose length the scene sets); asking before the preload stored
// an atlas throws std::logic_error. Any other atlas loads every sprite at
// `path` anew at each call, in the order the resources yield them: the
// sprites of the packaged atlas of that path, or else the pictures below the
// folder of that path.
#pragma once

#include <string>
#include <vector>

#include "platform/media/Sprite.h"

struct AtlasLoader {
    static constexpr const char* kPreloadedAtlas = "ImgBasePack";

    std::string path;
    std::string name;
    // For "ImgBasePack": receives the preloaded atlas's sprites.
    std::vector<engine::SpritePtr> sprites;

    AtlasLoader() = default;
    AtlasLoader(std::string Path, std::string Name) : path(std::move(Path)), name(std::move(Name)) {}

    std::vector<engine::SpritePtr> Load();
};
