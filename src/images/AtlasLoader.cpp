/*
 * Chooses the source of an atlas's sprites by its name first, then by whether an index file exists
 * at its path.
 */
#include "images/AtlasLoader.h"

#include <filesystem>
#include <stdexcept>

#include "images/AsyncPreloaderHackfix.h"
#include "platform/media/Media.h"

std::vector<engine::SpritePtr> AtlasLoader::Load() {
    if (name == kPreloadedAtlas) {
        AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
        if (!preloader) throw std::logic_error("AtlasLoader: no preloader for \"ImgBasePack\"");
        // Fills the existing places without adding any, so an empty `sprites` stays empty.
        preloader->grabSprites(sprites);
        return sprites;
    }
    // A packaged atlas (a picture with its index) or a folder of pictures.
    std::string index = engine::Media::packagedFile(path + ".json");
    // With an error code, a failing file check answers false instead of throwing, and the path is
    // read as a folder.
    std::error_code ec;
    if (!index.empty() && std::filesystem::is_regular_file(index, ec)) {
        engine::SpriteAtlasPtr loaded = engine::Media::loadAtlas(path);
        return loaded ? loaded->sprites() : std::vector<engine::SpritePtr>{};
    }
    return engine::Media::loadAllSprites(path);
}
