// Where the app installs the renderer and the audio device it opened, and
// the loading of packaged sprites and atlases through them.
//
// Media does not own what is installed: the installer keeps it alive and
// uninstalls it (set...(nullptr)) before destroying it. With nothing
// installed renderer() and audio() answer null, widgets draw nothing and
// sounds stay silent.
//
// Packaged paths are below assetsRoot() and name files without extension:
// "Atlases/ImgBasePack" is Atlases/ImgBasePack.png with its .json index.
// A path that leaves the root ("..", absolute) finds nothing. What stands
// where a file should be and is none (a FIFO, a device, a folder) or is
// larger than the file reader's limit is never opened for long nor read: it
// logs an error naming it and loads as missing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioDevice.h"
#include "platform/media/Renderer.h"
#include "platform/media/Sprite.h"
#include "platform/media/SpriteAtlas.h"

namespace engine {

class Media {
public:
    static void setRenderer(Renderer* renderer);
    static Renderer* renderer();
    static void setAudioDevice(AudioDevice* device);
    static AudioDevice* audio();

    static void setAssetsRoot(const std::string& root);
    static const std::string& assetsRoot();
    // The file below the root for a packaged path with its extension, or "".
    static std::string packagedFile(const std::string& path);

    // Every .png below `folder`, subfolders included, in byte order of their
    // paths; each is a whole-texture sprite named by its file stem.
    static std::vector<SpritePtr> loadAllSprites(const std::string& folder);
    // One .png as a sprite named by its stem, or empty.
    static SpritePtr loadSprite(const std::string& path);
    // Starts reading the atlas at `path`; the operation reports done.
    static std::shared_ptr<AtlasLoadOperation> loadAtlasAsync(const std::string& path);
    // The atlas at once (waits for the read), or empty.
    static SpriteAtlasPtr loadAtlas(const std::string& path) { return loadAtlasAsync(path)->result(); }

    // A clip from a packaged path ("Sounds/tap" finds .wav, then .ogg), or empty.
    static AudioClipPtr loadClip(const std::string& path);
};

}  // namespace engine
