// A small game scene for the shell's tests: the game's controllers wired by
// the game's own composition root, and one bare screen root per view.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "data/TestStorage.h"
#include "data/PlayerData.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "scenes/GameWiring.h"
#include "shell/CanvasViewId.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

// Counts a screen's enable-time and disable-time steps.
struct ScreenProbe : engine::ComponentOf<ScreenProbe> {
    int enables = 0;
    int disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

class ShellScene : public ::testing::Test {
protected:
    static constexpr int kViews = kGameViewCount;
    static constexpr float kFrame = 1 / 60.f;

    // Expected error lines stay off the console.
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override { engine::Log::setEcho(true); }

    // Builds the scene; the main menu is the only screen shown and
    // `currentView` starts at `initial`.
    void build(GameView initial = GameView::MainMenu) {
        engine.buildScene([&] {
            scenes::GameParts parts = scenes::wireGame(engine::GameObject::create("GameControl"));
            control = parts.game;
            views = parts.views;
            loader = parts.loader;
            player = parts.player;
            for (int i = 0; i < kViews; ++i) {
                engine::GameObject& root = engine::GameObject::create("Screen" + std::to_string(i));
                root.addComponent<CanvasViewId>().gameView = static_cast<GameView>(i);
                probes.push_back(&root.addComponent<ScreenProbe>());
                screens.push_back(&root);
                root.setActive(i == 0);
            }
            scenes::collectViews(*views);
            views->currentView = initial;
        });
    }

    engine::GameObject& screen(GameView view) { return *screens[static_cast<int>(view)]; }
    bool shown(GameView view) { return screen(view).activeSelf(); }
    // The screens shown, by view number.
    std::vector<int> shownViews() {
        std::vector<int> out;
        for (int i = 0; i < kViews; ++i)
            if (screens[i]->activeSelf()) out.push_back(i);
        return out;
    }
    // Shows `view` as the switcher's current screen without going through
    // any other screen's steps.
    void showOnly(GameView view) {
        for (int i = 0; i < kViews; ++i) screens[i]->setActive(i == static_cast<int>(view));
        views->_lastView = views->currentView = view;
    }

    void tick() { engine.tick(kFrame); }
    void pressBack() {
        engine.input().push(engine::KeyEvent{engine::Key::Escape, true});
        engine.input().push(engine::KeyEvent{engine::Key::Escape, false});
        tick();
    }
    void loseFocus() {
        engine.input().push(engine::WindowEvent{engine::WindowEvent::Type::FocusLost});
        tick();
    }

    TestStorage storage;
    engine::Engine engine;
    GameControl* control = nullptr;
    ViewsControl* views = nullptr;
    LevelsLoader* loader = nullptr;
    PlayerData* player = nullptr;
    std::vector<engine::GameObject*> screens;
    std::vector<ScreenProbe*> probes;
};
