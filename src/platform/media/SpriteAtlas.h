// A sprite atlas: one texture cut into named sprites by a JSON index, and
// the background load that produces it.
//
// Index format (beside the PNG, same stem):
//   {"name": "ImgBasePack", "cell": 128,
//    "sprites": [{"name": "apple", "x": 0, "y": 0, "w": 128, "h": 128}, ...]}
// The position in "sprites" is the sprite's index; x, y are pixels from the
// texture's top-left corner. An entry that leaves the texture is skipped with
// a warning (its index stays taken, by an empty sprite), so one bad entry does
// not shift every sprite after it.
//
// When the entries also say where each picture's own compressed rows lie in
// the PNG ("at", "bytes": a strip as the atlas builder writes it), the atlas
// holds no pixels at all: each sprite is a picture of its own, an
// OnDemandTexture decoded when a frame first shows it and freed when no frame
// does, with a region covering that picture.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, int cell, std::vector<SpritePtr> sprites)
        : name_(std::move(name)), cell_(cell), sprites_(std::move(sprites)) {}

    const std::string& name() const { return name_; }
    int cell() const { return cell_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The sprites in index order (a skipped entry is an empty pointer).
    const std::vector<SpritePtr>& sprites() const { return sprites_; }
    // The sprite at `index`; throws std::out_of_range outside the atlas.
    SpritePtr sprite(int index) const { return sprites_.at(static_cast<std::size_t>(index)); }
    // The first sprite of exactly this name, or empty.
    SpritePtr find(const std::string& name) const;

private:
    std::string name_;
    int cell_;
    std::vector<SpritePtr> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

// Reading and checking the files and decoding the picture happen on another
// thread; only the texture is made on the main thread, when the result is
// taken (for a strip, only its index and size are read).
class AtlasLoadOperation {
public:
    // True once the files have been read and decoded (the result then no longer waits).
    bool isDone() const;
    // The atlas, or empty when its files are missing or damaged (logged).
    // Waits for the read to finish; call it on the main thread.
    SpriteAtlasPtr result();

private:
    friend class Media;
    struct Index;
    std::shared_future<std::shared_ptr<Index>> pending_;
    std::string pngPath_;
    bool taken_ = false;
    SpriteAtlasPtr atlas_;
};

}  // namespace engine
