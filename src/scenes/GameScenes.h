// The game's two scenes: "Loading", shown at start, which loads
// "FullGameStd", the whole game with one root per screen.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

struct SceneOptions {
    bool devLevels = false;  // the level loader reads the developer folder first
    int autoplay = 0;        // the bot plays this many levels, then the game quits
    bool dev = false;        // the developer console (F12)
};

void registerGameScenes(engine::Engine& engine, const SceneOptions& options);

}  // namespace scenes
