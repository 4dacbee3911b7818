// The game controller: start-up flags, the back key, focus loss, the notice
// of the level loader and the single instance.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "images/ImageManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "shell/ShellScene.h"

using engine::GameObject;

// `control`, `views`, `player` and the screens are null or empty until build() has run, so each
// test calls it before it touches them.
class GameControlTest : public ShellScene {};

// The preferences hold none of the five keys here, so the values found after the first frame were
// stored by the controller itself.
TEST_F(GameControlTest, FirstRunStoresTheFivePackKeysAsZero) {
    build();
    tick();
    // hasKey is checked apart from the value, so a zero that is merely read back, but was never
    // stored, does not pass.
    for (const char* key : {"EasyPack", "MediumPack", "HardPack", "WinterPack", "ExtraPack"}) {
        EXPECT_TRUE(storage.prefs().hasKey(key)) << key;
        EXPECT_EQ(storage.prefs().getInt(key), 0) << key;
    }
    EXPECT_FALSE(control->FinishedEasyPack || control->FinishedMediumPack || control->FinishedHardPack ||
                 control->FinishedWinterPack || control->FinishedExtraPack);
}

// The values are stored before build(), so they are in place whenever the controller reads them. 2
// and -1 count as unfinished just like 0; a check for "not zero" would wrongly finish the medium
// and hard packs.
TEST_F(GameControlTest, OnlyTheValueOneMarksAPackFinished) {
    storage.prefs().setInt("EasyPack", 1);
    storage.prefs().setInt("MediumPack", 2);
    storage.prefs().setInt("HardPack", -1);
    storage.prefs().setInt("WinterPack", 1);
    build();
    tick();
    EXPECT_TRUE(control->FinishedEasyPack);
    EXPECT_FALSE(control->FinishedMediumPack);
    EXPECT_FALSE(control->FinishedHardPack);
    EXPECT_TRUE(control->FinishedWinterPack);
    EXPECT_FALSE(control->FinishedExtraPack);
    // Start-up fills in missing keys without touching present ones: the odd 2 stays, while
    // ExtraPack, which was never set, becomes 0.
    EXPECT_EQ(storage.prefs().getInt("MediumPack"), 2);
    EXPECT_EQ(storage.prefs().getInt("ExtraPack"), 0);
}

TEST_F(GameControlTest, BackKeyActsOnTheCurrentView) {
    // `expectedShown` lists screen numbers in rising order, as shownViews() returns them. Back on
    // the level list (2) must leave {1}, the pack list; {3, 5} is the board with pause lying over
    // it.
    struct Case {
        GameView current;
        GameView expectedView;
        std::vector<int> expectedShown;
    };
    const Case cases[] = {
        {GameView::MainMenu, GameView::AreYouSure, {4}},
        {GameView::PackSelect, GameView::MainMenu, {0}},
        {GameView::LevelSelect, GameView::PackSelect, {1}},
        {GameView::PlayGame, GameView::PlayGame, {3, 5}},  // pause over the board, no switch
        {GameView::AreYouSure, GameView::MainMenu, {0}},
        {GameView::Pause, GameView::PlayGame, {3}},
        {GameView::LanguageSelect, GameView::MainMenu, {0}},
    };
    build();
    tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.current));
        // One scene serves the whole table. showOnly() resets the screens and both view fields
        // together, so the change seen after the key comes from the key and not from the row
        // before.
        showOnly(c.current);
        pressBack();
        EXPECT_EQ(views->currentView, c.expectedView);
        EXPECT_EQ(shownViews(), c.expectedShown);
    }
}

// The current view stays PlayGame while pause is up, so the key keeps meaning "show pause". The
// second press comes after pause was hidden behind the controller's back, the third while it is
// still up; both must end with {3, 5}.
TEST_F(GameControlTest, BackKeyOnTheBoardShowsPauseEveryTime) {
    build();
    tick();
    showOnly(GameView::PlayGame);
    pressBack();
    screen(GameView::Pause).setActive(false);  // closed by its own button
    pressBack();
    EXPECT_EQ(shownViews(), (std::vector<int>{3, 5}));
    pressBack();  // no toggle
    EXPECT_EQ(shownViews(), (std::vector<int>{3, 5}));
    EXPECT_EQ(views->currentView, GameView::PlayGame);
}

// pressBack() sends press and release within one frame and could not tell which of them acts. Here
// a frame runs between the two, so the press is seen to change nothing.
TEST_F(GameControlTest, ThePressAloneDoesNothingTheReleaseActs) {
    build();
    tick();
    engine.input().push(engine::KeyEvent{engine::Key::Escape, true});
    tick();
    EXPECT_EQ(views->currentView, GameView::MainMenu);
    engine.input().push(engine::KeyEvent{engine::Key::Escape, false});
    tick();
    EXPECT_EQ(views->currentView, GameView::AreYouSure);
}

TEST_F(GameControlTest, AnOpenOverlayTakesTheBackKeyBeforeTheScreenBeneath) {
    build();
    // The language screen is made a real overlay: a canvas with a focus scope whose back button is
    // "Ok". The back key then clicks that button, and its listener hides the screen.
    GameObject& language = screen(GameView::LanguageSelect);
    language.addComponent<engine::Canvas>();
    engine::Button& ok = GameObject::create("Ok", &language).addComponent<engine::Button>();
    ok.onClick.addListener([&] { language.setActive(false); });
    language.addComponent<engine::FocusScope>().backButton = &ok;
    tick();
    showOnly(GameView::LevelSelect);
    // Opening the overlay leaves `currentView` on the level list, so the switcher has nothing to
    // undo when the overlay closes.
    control->OpenLanguageSelect();
    EXPECT_EQ(shownViews(), (std::vector<int>{2, 6}));
    EXPECT_EQ(views->currentView, GameView::LevelSelect);
    pressBack();
    EXPECT_EQ(shownViews(), (std::vector<int>{2})) << "the overlay closes, the screen beneath stays";
    EXPECT_EQ(views->currentView, GameView::LevelSelect);
    // With the overlay gone the same key reaches the controller again, which steps from the level
    // list to the pack list.
    pressBack();
    EXPECT_EQ(views->currentView, GameView::PackSelect);
}

TEST_F(GameControlTest, AListenerThatTakesTheBackKeyKeepsTheScreen) {
    build();
    tick();
    showOnly(GameView::PlayGame);
    // The listener below refers to this local, so it must outlive the presses that follow.
    int held = 1;
    // The flag comes by reference, and setting it keeps the controller from its own step. The
    // listener takes one press, as `held` goes from 1 to 0; the second press leaves the flag alone
    // and pause opens.
    control->onBack.addListener([&](bool& handled) {
        if (held > 0) {
            --held;
            handled = true;
        }
    });
    pressBack();
    EXPECT_EQ(shownViews(), (std::vector<int>{3})) << "putting the card down is all the key does";
    pressBack();
    EXPECT_EQ(shownViews(), (std::vector<int>{3, 5}));
}

// Losing focus adds pause to the board and changes no other screen. For v = 3 the expected list
// grows to {3, 5}; for the rest it stays {v}. The current view is the same afterwards in both
// cases.
TEST_F(GameControlTest, LosingFocusShowsPauseOnlyOnTheBoard) {
    build();
    tick();
    for (int v = 0; v < kViews; ++v) {
        SCOPED_TRACE(v);
        GameView view = static_cast<GameView>(v);
        showOnly(view);
        loseFocus();
        std::vector<int> expected{v};
        if (view == GameView::PlayGame) expected.push_back(5);
        EXPECT_EQ(shownViews(), expected);
        EXPECT_EQ(views->currentView, view);
    }
    // showOnly() starts again from a bare board, so a pause screen seen after the focus gain could
    // come from that event alone.
    showOnly(GameView::PlayGame);
    engine.input().push(engine::WindowEvent{engine::WindowEvent::Type::FocusGained});
    tick();
    EXPECT_EQ(shownViews(), std::vector<int>{3});
}

TEST_F(GameControlTest, ASecondControllerDestroysItsOwnObject) {
    build();
    // A Ref turns empty once its object is destroyed, so it can still be tested after buildScene()
    // returns, where a plain pointer would dangle.
    engine::Ref<GameObject> second;
    engine.buildScene([&] {
        second = &GameObject::create("SecondControl");
        second->addComponent<GameControl>();
    });
    EXPECT_FALSE(second);
    EXPECT_EQ(GameControl::me.get(), control);
}

TEST_F(GameControlTest, LevelsLoadedNoticeReadsAndMergesOnlyOnceAfterSuccess) {
    build();
    tick();  // the loader reports at its start
    EXPECT_TRUE(control->levelsLoaded);
    EXPECT_TRUE(control->playerDataLoaded);
    ASSERT_TRUE(player->data);
    // A second notice must not read the file again: a damaged one would throw.
    storage.dataFile("player.dat", "not a progress file");
    // The capture begins after the first successful merge. The next test shows that a failed merge
    // is logged as an error, so a count of zero here means the damaged file was left unread.
    engine::LogCapture log;
    control->OnLevelsLoaded();
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(control->playerDataLoaded);
}

// The two flags are separate: the levels count as loaded even though the merge failed, and
// `playerDataLoaded` stays false so that the next notice tries again.
TEST_F(GameControlTest, AFailedMergeIsTriedAgainAtTheNextNotice) {
    storage.dataFile("player.dat", "not a progress file");
    build();
    {
        engine::LogCapture log;
        tick();
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains("player.dat")) << log.texts().front();
    }
    EXPECT_TRUE(control->levelsLoaded);
    EXPECT_FALSE(control->playerDataLoaded);
    // A missing progress file is no fault, so removing the damaged one is enough for the retry to
    // succeed.
    std::filesystem::remove(storage.dataDir() + "/player.dat");
    control->OnLevelsLoaded();
    EXPECT_TRUE(control->playerDataLoaded);
}

TEST_F(GameControlTest, ExitGameAsksTheEngineToQuit) {
    build();
    EXPECT_FALSE(engine.quitRequested());
    control->ExitGame();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(GameControlTest, TheSpriteRegistryIsTakenFromTheChildrenWhenNotSet) {
    build();
    ImageManager* child = control->imageManager.get();
    // These two checks make sure that the wiring put the registry on a direct child of the
    // controller; otherwise the search after clearing the field would prove nothing.
    ASSERT_TRUE(child);
    ASSERT_EQ(child->gameObject().parent(), &control->gameObject());
    control->imageManager = nullptr;  // a scene that wires only the registry's object
    tick();
    EXPECT_EQ(control->imageManager.get(), child);
}

TEST_F(GameControlTest, ASetSpriteRegistryIsKept) {
    build();
    ImageManager& own = GameObject::create("OwnImages").addComponent<ImageManager>();
    // A second registry among the controller's children is the bait: a search that ran despite the
    // field being set would replace `own`, which lives outside the controller.
    GameObject::create("Images", &control->gameObject()).addComponent<ImageManager>();
    control->imageManager = &own;
    tick();
    EXPECT_EQ(control->imageManager.get(), &own);
}
