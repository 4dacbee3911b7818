// The one place the game's controllers are put together: the game controller
// with its sprite registry, level loader, progress holder, screen switcher
// and play controller, each told about the others. The game scene, the
// tests' board and the benchmarks all wire through here, so that what they
// run is what the player runs.
#pragma once

namespace engine {
class GameObject;
}
class GameControl;
class ImageManager;
class LevelsLoader;
class PlayerData;
class PlayControl;
class ViewsControl;

namespace scenes {

struct GameParts {
    GameControl* game = nullptr;
    ImageManager* images = nullptr;
    LevelsLoader* loader = nullptr;
    PlayerData* player = nullptr;
    ViewsControl* views = nullptr;
    PlayControl* play = nullptr;
};

// Adds the controllers to `root` (the sprite registry on a child named
// "ImageManager") and links them. The level loader reads the developer
// folder first when `devLevels` is set.
GameParts wireGame(engine::GameObject& root, bool devLevels = false);

// Hands the switcher every screen of the scene, each at the position of its
// view; a view without a screen stays empty.
void collectViews(ViewsControl& views);

}  // namespace scenes
