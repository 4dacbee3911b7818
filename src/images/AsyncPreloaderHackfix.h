// Loads the base sprite atlas once while the game starts and keeps it for
// the run; also carries the loading screen that level buttons show.
//
// One instance lives for the whole run and survives scene loads; a later one
// destroys its own object at creation. The atlas is requested in the
// background but taken within the same step, so nobody ever sees half of it.
// A scene that shows before the preloader exists (the loading scene) can
// start the read earlier with Prefetch: the preloader then takes that read
// over and waits only for what is left of it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/media/SpriteAtlas.h"

class AsyncPreloaderHackfix : public engine::ComponentOf<AsyncPreloaderHackfix> {
public:
    // Reads empty once the preloader is gone.
    static engine::Ref<AsyncPreloaderHackfix> instance;

    // Shown by a level button while the level is prepared.
    engine::Ref<engine::GameObject> Loadingscreen;
    // Packaged path of the atlas to preload, e.g. "Atlases/ImgBasePack".
    std::string path;
    // The preloaded atlas; none before the preload ran or when `path` holds none.
    engine::SpriteAtlasPtr atlas;

    // Starts reading the atlas at the packaged `path` now. The first preload
    // of the same atlas takes this read; a second prefetch of it changes nothing.
    static void Prefetch(const std::string& path);

    void awake() override;
    void start() override;

    void LoadSprites();
    // Fills `x`, up to its length, with the preloaded atlas's sprites in the
    // atlas's order; throws std::logic_error before an atlas was stored.
    void grabSprites(std::vector<engine::SpritePtr>& x) const;

    void fields(engine::FieldVisitor& v) override { v("Loadingscreen", Loadingscreen)("path", path); }

private:
    engine::Routine Preload();
};
