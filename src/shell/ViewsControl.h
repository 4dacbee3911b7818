// The screen switcher: shows one screen at a time by activating its root
// object, and holds the current pack and level positions.
//
// A switch touches only the old and the new screen, so an overlay made visible
// directly (pause, language) stays up across a switch unless it is one of
// them. A view without a screen in `Views`, or whose screen is gone, makes the
// switch change nothing. The pack list is refreshed before the pack screen
// shows.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "shell/CanvasViewId.h"
#include "shell/GameView.h"

class UILevelPackManager;

class ViewsControl : public engine::ComponentOf<ViewsControl> {
public:
    // One screen per view, at the position of its GameView value: the pause
    // screen (5) and the language screen (6) are reached by position.
    std::vector<engine::Ref<CanvasViewId>> Views;
    // The pack screen's list; the scene binds its refresh to `packListStale`.
    engine::Ref<UILevelPackManager> uiLevelPackManager;
    // Raised before the pack screen shows, and by Update_UIs.
    engine::Event<> packListStale;
    // The view whose screen is shown now; every run starts at the main menu.
    GameView _lastView = GameView::MainMenu;
    // The view that should be shown; setting it switches at the next frame.
    GameView currentView = GameView::MainMenu;
    // Position of the chosen pack in the level loader's sorted pack list.
    int packnum = 0;
    // Position of the chosen level in that pack; negative: nothing to play.
    int levelnum = 0;

    void update() override;
    bool needsFrames() const override { return currentView != _lastView; }

    void SwitchView(GameView newGameView);
    void SwitchView(int gameViewInt);
    void SwitchPack(int pack);
    void SwitchLevel(int level);
    void Update_UIs();

    // The root object of the screen at `position` of `Views`; throws
    // std::out_of_range when the scene has no screen there.
    engine::GameObject& ViewRoot(int position) const;

    void fields(engine::FieldVisitor& v) override;

protected:
    // Asks the pack list to bring itself up to date (raises `packListStale`).
    virtual void RefreshPackList();

private:
    CanvasViewId* FindView(GameView view) const;
};
