// Fills a sprite registry from an atlas's index, for the scene's wiring.
//
// The index is the packaged text beside the atlas's picture
// ({"name": ..., "sprites": [{"name": ...}, ...]}); the position in
// "sprites" is the sprite's index in the atlas. One AtlasLoader is added for
// the atlas, with room for all its sprites, and one SpriteLoader per entry,
// in index order.
#pragma once

#include <string>

class ImageManager;

// `atlasPath` is the packaged path without extension, e.g.
// "Atlases/ImgBasePack". False (with an error line) when there is no index
// or it is damaged; the registry is then left as it was.
bool RegisterAtlasSprites(ImageManager& manager, const std::string& atlasPath);
