// What the screen builders of the game scene share while they wire the
// scene: the controllers every screen's buttons talk to, and the objects
// one screen hands to another.
#pragma once

#include "platform/core/GameObject.h"
#include "scenes/GameScenes.h"

class GameControl;
class ViewsControl;
class PlayControl;
class TranstatedText;
class UIReview;
class UINotice;
class UILevelPackManager;
enum class GameView;

namespace scenes {

struct SceneContext {
    SceneOptions options;
    GameControl* game = nullptr;
    ViewsControl* views = nullptr;
    PlayControl* play = nullptr;
    UILevelPackManager* packs = nullptr;
    UIReview* review = nullptr;
    UINotice* notice = nullptr;
    engine::GameObject* noticeScreen = nullptr;
    engine::GameObject* loadingScreen = nullptr;
    // The labels the language screen refreshes at once.
    TranstatedText* playLabel = nullptr;
    TranstatedText* languageTitle = nullptr;
    TranstatedText* languageOk = nullptr;
};

// A screen's root: a full-canvas object with its Canvas, its CanvasViewId and
// a background (overlays get none: they paint their own dimmed backdrop).
engine::GameObject& screenRoot(const std::string& name, GameView view, bool opaque);

// One builder per screen, in drawing order.
void buildMainMenu(SceneContext& ctx);
void buildPackScreen(SceneContext& ctx);
void buildLevelScreen(SceneContext& ctx);
void buildBoardScreen(SceneContext& ctx);
void buildQuitQuestion(SceneContext& ctx);
void buildPauseScreen(SceneContext& ctx);
void buildLanguageScreen(SceneContext& ctx);
void buildNotice(SceneContext& ctx);
void buildRatePrompt(SceneContext& ctx);
void buildLoadingScreen(SceneContext& ctx);

}  // namespace scenes
