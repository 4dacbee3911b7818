// The screen switcher: which screens a switch hides and shows, and when not.
#include <gtest/gtest.h>

#include "shell/LevelSelector.h"
#include "shell/UIPlayButtonBack.h"
#include "shell/ShellScene.h"

using engine::GameObject;

namespace {

// Notes, at every refresh of the pack list, whether the pack screen was up.
struct RefreshSpy : engine::ComponentOf<RefreshSpy> {
    // Must be set before the first refresh, because refreshed() reads the pack screen, entry 1 of
    // `Views`, through it.
    ViewsControl* views = nullptr;
    // One entry per refresh: the size counts the refreshes, and each value tells whether the
    // screen was already visible at that moment.
    std::vector<bool> packScreenShownAtRefresh;
    void refreshed() { packScreenShownAtRefresh.push_back(views->Views[1]->gameObject().activeSelf()); }
};

}  // namespace

// The numbers in the expected lists are those of GameView: 0 main menu, 1 packs, 2 levels, 3
// board, 4 "are you sure", 5 pause, 6 language.
class ViewsControlTest : public ShellScene {};

TEST_F(ViewsControlTest, SwitchHidesTheOldScreenAndShowsTheNew) {
    build();
    tick();
    views->SwitchView(GameView::LevelSelect);
    EXPECT_EQ(shownViews(), std::vector<int>{2});
    // Both fields must end on the new view. A `currentView` that differs from the screen shown is
    // a request, which the next frame carries out.
    EXPECT_EQ(views->_lastView, GameView::LevelSelect);
    EXPECT_EQ(views->currentView, GameView::LevelSelect);
    views->SwitchView(3);  // the number of a view, as buttons pass it
    EXPECT_EQ(shownViews(), std::vector<int>{3});
    EXPECT_EQ(views->currentView, GameView::PlayGame);
}

TEST_F(ViewsControlTest, SwitchingToTheShownScreenRunsItsStepsAgain) {
    build();
    tick();
    views->SwitchView(GameView::PlayGame);
    ScreenProbe& board = *probes[3];
    // The counts are taken after the first switch because building and showing the screen have
    // already run some steps. Switching to the same view must then add exactly one disable and one
    // enable, not be skipped.
    int enables = board.enables, disables = board.disables;
    views->SwitchView(GameView::PlayGame);
    EXPECT_TRUE(shown(GameView::PlayGame));
    EXPECT_EQ(board.disables, disables + 1);
    EXPECT_EQ(board.enables, enables + 1);
}

TEST_F(ViewsControlTest, ASwitchThatCannotFindBothScreensChangesNothing) {
    // `breakScene` damages the list or a screen, then `target` is requested. Dropping the last
    // entry leaves view 6 without a screen; dropping the first takes away the main menu, which is
    // the old view.
    struct Case {
        const char* what;
        std::function<void(ViewsControl&, GameObject& levelScreen)> breakScene;
        int target;
    };
    const Case cases[] = {
        {"new view has no screen", [](ViewsControl& v, GameObject&) { v.Views.pop_back(); }, 6},
        {"a number beyond the views", [](ViewsControl&, GameObject&) {}, 9},
        {"a negative number", [](ViewsControl&, GameObject&) {}, -1},
        {"old view has no screen", [](ViewsControl& v, GameObject&) { v.Views.erase(v.Views.begin()); }, 2},
        {"new screen destroyed", [](ViewsControl&, GameObject& levelScreen) { levelScreen.destroy(); }, 2},
    };
    build();
    tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is put back after each row, so the damage does not add up. A destroyed screen
        // does not come back with it, which is why that row has to stay last.
        std::vector<engine::Ref<CanvasViewId>> saved = views->Views;
        c.breakScene(*views, screen(GameView::LevelSelect));
        views->SwitchView(c.target);
        // Old and new screen must both be found before anything is hidden, or a failed switch
        // would leave the player with no screen.
        EXPECT_TRUE(shown(GameView::MainMenu));
        EXPECT_EQ(views->_lastView, GameView::MainMenu);
        EXPECT_EQ(views->currentView, GameView::MainMenu);
        views->Views = saved;
    }
}

TEST_F(ViewsControlTest, PackListIsRefreshedBeforeThePackScreenShowsAndOnlyThen) {
    build();
    auto& spy = GameObject::create("RefreshSpy").addComponent<RefreshSpy>();
    spy.views = views;
    views->packListStale.addListener(spy, &RefreshSpy::refreshed);
    tick();
    views->SwitchView(GameView::LevelSelect);
    views->SwitchView(GameView::MainMenu);
    // Neither switch led to the pack list, so no refresh has run yet.
    EXPECT_TRUE(spy.packScreenShownAtRefresh.empty());
    views->SwitchView(GameView::PackSelect);
    // The single `false` says that the refresh ran while the pack screen was still hidden, so an
    // outdated list is never seen.
    EXPECT_EQ(spy.packScreenShownAtRefresh, std::vector<bool>{false});
    EXPECT_TRUE(shown(GameView::PackSelect));
    // Update_UIs() asks for the same refresh without a switch, which brings the count to two.
    views->Update_UIs();
    EXPECT_EQ(spy.packScreenShownAtRefresh.size(), 2u);
}

TEST_F(ViewsControlTest, ASceneStartingOnAnotherViewShowsItAfterTheFirstFrame) {
    // The argument sets `currentView` alone; build() still shows the main menu. The first frame
    // notices the difference and switches.
    build(GameView::LevelSelect);
    EXPECT_TRUE(shown(GameView::MainMenu));
    tick();
    EXPECT_EQ(shownViews(), std::vector<int>{2});
    EXPECT_EQ(views->_lastView, GameView::LevelSelect);
}

TEST_F(ViewsControlTest, SettingCurrentViewSwitchesAtTheNextFrame) {
    build();
    tick();
    views->currentView = GameView::AreYouSure;
    EXPECT_TRUE(shown(GameView::MainMenu));
    tick();
    EXPECT_EQ(shownViews(), std::vector<int>{4});
}

// Pause is shown directly, not through the switcher. A switch hides the old view's screen (3) and
// shows the new one (2), so screen 5 is left as it was.
TEST_F(ViewsControlTest, AnOverlayStaysUpAcrossASwitchOfOtherScreens) {
    build();
    tick();
    views->SwitchView(GameView::PlayGame);
    screen(GameView::Pause).setActive(true);
    views->SwitchView(GameView::LevelSelect);
    EXPECT_EQ(shownViews(), (std::vector<int>{2, 5}));
}

// Choosing a pack sends the level back to 0, here from 7, as the old position belonged to another
// pack. Choosing a level leaves the pack alone.
TEST_F(ViewsControlTest, PackAndLevelPositions) {
    build();
    views->levelnum = 7;
    views->SwitchPack(2);
    EXPECT_EQ(views->packnum, 2);
    EXPECT_EQ(views->levelnum, 0);
    views->SwitchLevel(5);
    EXPECT_EQ(views->packnum, 2);
    EXPECT_EQ(views->levelnum, 5);
}

TEST_F(ViewsControlTest, BoardBackButtonShowsPauseOverTheBoard) {
    build();
    tick();
    views->SwitchView(GameView::PlayGame);
    UIPlayButtonBack& back = GameObject::create("back", &screen(GameView::PlayGame)).addComponent<UIPlayButtonBack>();
    back.viewsControl = views;
    back.onClick();
    EXPECT_EQ(shownViews(), (std::vector<int>{3, 5}));
    EXPECT_EQ(views->currentView, GameView::PlayGame);
    // The extra frame shows that the switcher does not take the overlay for a change of view and
    // hide it again.
    tick();
    EXPECT_EQ(shownViews(), (std::vector<int>{3, 5}));
}

// The buttons are given no number: the level is the button's place among the grid's children,
// counted from 0. The 3 in `levelnum` is that place, while the 3 in the shown list is the board's
// view number.
TEST_F(ViewsControlTest, LevelButtonTakesItsPlaceInTheGridAndShowsTheBoard) {
    build();
    tick();
    views->SwitchView(GameView::LevelSelect);
    GameObject& grid = GameObject::create("grid", &screen(GameView::LevelSelect));
    std::vector<LevelSelector*> buttons;
    for (int i = 0; i < 5; ++i) buttons.push_back(&GameObject::create("level", &grid).addComponent<LevelSelector>());
    buttons[3]->OnClick();
    EXPECT_EQ(views->levelnum, 3);
    EXPECT_EQ(views->currentView, GameView::PlayGame);
    EXPECT_EQ(shownViews(), std::vector<int>{3});
}
