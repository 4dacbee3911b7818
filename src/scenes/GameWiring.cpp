/*
 * Builds the controllers in one step and gathers the screens in another. The first puts the
 * components on one object, gives the game controller a pointer to each of the others and then
 * connects them; the second, run once the screens exist, fills the switcher's table from the
 * scene's root objects.
 */
#include "scenes/GameWiring.h"

#include "data/PlayerData.h"
#include "images/ImageManager.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "play/PlayControl.h"
#include "shell/CanvasViewId.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

namespace scenes {

using engine::GameObject;

GameParts wireGame(GameObject& root, bool devLevels) {
    GameParts parts;
    parts.game = &root.addComponent<GameControl>();
    parts.images = &GameObject::create("ImageManager", &root).addComponent<ImageManager>();
    parts.loader = &root.addComponent<LevelsLoader>();
    parts.loader->doDebugLoading = devLevels;
    parts.player = &root.addComponent<PlayerData>();
    parts.views = &root.addComponent<ViewsControl>();
    parts.play = &root.addComponent<PlayControl>();
    GameControl& game = *parts.game;
    game.imageManager = parts.images;
    game.levelsLoader = parts.loader;
    game.playerData = parts.player;
    game.viewsControl = parts.views;
    game.playControl = parts.play;
    // Comes after the five assignments, so Connect finds each pointer already set.
    game.Connect();
    return parts;
}

void collectViews(ViewsControl& views) {
    // Emptied and resized first, so a repeated call starts afresh. Only root objects are looked
    // at; if two share a view, the later one takes the place, and a view number beyond the table
    // makes at() throw.
    views.Views.assign(kGameViewCount, nullptr);
    for (GameObject* root : engine::Engine::current().roots())
        if (CanvasViewId* id = root->getComponent<CanvasViewId>())
            views.Views.at(static_cast<std::size_t>(id->gameView)) = id;
}

}  // namespace scenes
