// The level screen: the grid rebuilt at every showing from the current pack,
// scrolled to the current level, and a level button starting its level.
#include <gtest/gtest.h>

#include "MenuScene.h"

namespace {

// Every test runs in the same order: build() makes the scene, setPacks() hands over the packs, and
// a switch to the level view rebuilds the grid. The helpers then read levels->levelButtons, which
// is reachable only after build(), since the pointer is null until then. Indices are zero-based,
// while captions and object names count from one.
class LevelScreenTest : public MenuScene {
protected:
    // at() throws on an index outside the list, so a rebuild that makes too few buttons fails the
    // test instead of reading past the end.
    UILevelButton& button(int j) { return *levels->levelButtons.at(static_cast<std::size_t>(j)); }
    int count() const { return static_cast<int>(levels->levelButtons.size()); }
    // All the conditions have to hold together, with the caption counting from one: button 4 must
    // read "5". This is not the plain opposite of locked(): a button updated only in part is
    // neither of the two.
    bool playable(int j) {
        UILevelButton& b = button(j);
        return b.gameObject().activeSelf() && b.button->interactable && b.buttonText->enabled() &&
               b.buttonText->text == std::to_string(j + 1) && b.buttonGraphic->sprite == art.normal;
    }
    // The caption only has to be hidden; its text is not looked at.
    bool locked(int j) {
        UILevelButton& b = button(j);
        return b.gameObject().activeSelf() && !b.button->interactable && !b.buttonText->enabled() &&
               b.buttonGraphic->sprite == art.locked;
    }
    // Hides the level screen, so that the next showLevels() is a new showing and rebuilds the
    // grid.
    void leaveLevels() { show(GameView::PackSelect); }
};

TEST_F(LevelScreenTest, UnlockedLevelsArePlayableAndTheRestLocked) {
    build();
    setPacks({MakePack("Classic", Difficulty::easy, 80, 3)});
    showLevels(0);
    ASSERT_EQ(count(), 80);
    EXPECT_EQ(grid->childCount(), 80);
    // Both kinds are counted because 3 + 77 = 80 leaves no button in a half-updated state between
    // them.
    int playableCount = 0, lockedCount = 0;
    for (int j = 0; j < 80; ++j) {
        SCOPED_TRACE(j);
        UILevelButton& b = button(j);
        // Each copy's references lead into that copy, and it sits at its level's place.
        EXPECT_EQ(b.buttonText->gameObject().parent(), &b.gameObject());
        EXPECT_EQ(&b.buttonGraphic->gameObject(), &b.gameObject());
        EXPECT_EQ(&b.button->gameObject(), &b.gameObject());
        EXPECT_EQ(b.gameObject().siblingIndex(), j);
        playableCount += playable(j);
        lockedCount += locked(j);
        EXPECT_EQ(playable(j), j < 3);
    }
    EXPECT_EQ(playableCount, 3);
    EXPECT_EQ(lockedCount, 77);
    // The copies are active while the template itself stays hidden.
    EXPECT_FALSE(buttonTemplate->activeSelf());
}

TEST_F(LevelScreenTest, ASmallerPackRemovesAndDestroysTheSurplusButtons) {
    build();
    // The first pack is fully unlocked and the second has two open levels. Buttons 2 to 79
    // therefore go from playable to locked and back, which shows that a reused button is set anew
    // in both directions.
    setPacks({MakePack("Classic", Difficulty::easy, 80, 80), MakePack("Animals", Difficulty::hard, 100, 2)});
    showLevels(0);
    ASSERT_EQ(count(), 80);
    // A Ref turns false once its object is destroyed, so it can still be asked after the rebuild,
    // when a plain pointer would dangle.
    std::vector<engine::Ref<engine::GameObject>> first80;
    for (int j = 0; j < 80; ++j) first80.push_back(&button(j).gameObject());

    leaveLevels();
    showLevels(1);
    ASSERT_EQ(count(), 100);
    std::vector<engine::Ref<engine::GameObject>> last20;
    for (int j = 80; j < 100; ++j) last20.push_back(&button(j).gameObject());
    // Two unlocked levels put the border between index 1 and index 2.
    EXPECT_TRUE(playable(1));
    EXPECT_TRUE(locked(2));

    leaveLevels();
    showLevels(0);
    EXPECT_EQ(count(), 80);
    for (auto& b : last20) EXPECT_FALSE(b) << "a surplus button is still in the scene";
    for (int j = 0; j < 80; ++j) {
        // The same objects serve again: the rebuild takes the surplus from the end of the list and
        // keeps the first 80.
        EXPECT_EQ(&button(j).gameObject(), first80[static_cast<std::size_t>(j)].get()) << j;
        EXPECT_TRUE(playable(j)) << j;
    }
    tick();
    EXPECT_EQ(grid->childCount(), 80);
}

TEST_F(LevelScreenTest, ALongPackGetsAtMostAHundredNewButtonsPerShowing) {
    build();
    setPacks({MakePack("Extra", Difficulty::easy, 250, 1)});
    // With 250 levels the showings add 100, 100 and 50 buttons. The fourth adds none, so the
    // growth stops at the level count.
    for (int expected : {100, 200, 250, 250}) {
        showLevels(0);
        EXPECT_EQ(count(), expected);
        EXPECT_EQ(grid->childCount(), expected);
        leaveLevels();
    }
}

TEST_F(LevelScreenTest, UnlockedButtonsBeyondTheLevelCountStayPlayable) {
    build();
    // The second pack has 5 levels but claims 8 unlocked. The 10 buttons left from the first pack
    // shrink to 8, not to 5, and the three beyond the level count are playable too.
    setPacks({MakePack("Classic", Difficulty::easy, 10, 1), MakePack("Winter", Difficulty::easy, 5, 8)});
    showLevels(0);
    leaveLevels();
    showLevels(1);
    ASSERT_EQ(count(), 8);
    for (int j = 0; j < 8; ++j) EXPECT_TRUE(playable(j)) << j;
}

TEST_F(LevelScreenTest, AnInvalidPackOrLevelSkipsTheRebuildOrTheScroll) {
    build();
    setPacks({MakePack("Classic", Difficulty::easy, 12, 2)});
    engine::LogCapture log;
    // With one pack only index 0 is valid, so these two lie just outside on either side. No valid
    // pack has been shown yet, hence the count of 0.
    for (int packnum : {-1, 1}) {
        showLevels(packnum);
        EXPECT_EQ(count(), 0) << packnum;
        leaveLevels();
    }
    EXPECT_FALSE(log.contains("Updating scrollrect"));

    // Twelve levels have the indices 0 to 11. A bad level leaves the rebuild alone and skips only
    // the scroll.
    for (int levelnum : {-1, 12}) {
        showLevels(0, levelnum);
        EXPECT_EQ(count(), 12);
        leaveLevels();
    }
    EXPECT_FALSE(log.contains("Updating scrollrect"));
    // Bad indices are passed over quietly; neither loop may log an error.
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(LevelScreenTest, TheGridScrollsToTheCurrentLevel) {
    build();
    setPacks({MakePack("Classic", Difficulty::easy, 80, 80)});
    engine::LogCapture log;
    showLevels(0, 0);
    EXPECT_TRUE(log.contains("Updating scrollrect for item: 'LevelButton 1'"));
    // The grid already has its rows: 20 rows of 180 with 40 between them.
    EXPECT_FLOAT_EQ(grid->rectSize().y, 20 * 180 + 19 * 40);
    // Position 1 is the top of the content and 0 the bottom. Level 0 lies in the first row, so the
    // view stays at the top.
    EXPECT_FLOAT_EQ(scrollRect->verticalNormalizedPosition(), 1);

    leaveLevels();
    log.clear();
    showLevels(0, 60);
    EXPECT_TRUE(log.contains("Updating scrollrect for item: 'LevelButton 61'"));
    // With four columns, index 60 is in row 15, whose middle lies 15 * 220 + 90 = 3390 below the
    // top. Centring it in a view 1400 high puts 2690 of the 2960 scrollable units above, a
    // position of about 0.09. The test asks only for the lower half, short of the very end.
    const float far = scrollRect->verticalNormalizedPosition();
    EXPECT_LT(far, 0.5f);
    EXPECT_GT(far, 0);
}

TEST_F(LevelScreenTest, APlayableButtonStartsItsLevelWithTheBoardTrack) {
    build();
    setPacks({MakePack("Classic", Difficulty::easy, 80, 10)});
    // packnum is not set here, so the test counts on the controller starting at pack 0.
    show(GameView::LevelSelect);
    tick();
    ASSERT_EQ(playsOf("menu"), 1);
    // Kept for comparison: the board track has to play from another source, not from the menu's
    // source with its clip exchanged.
    engine::Ref<engine::AudioSource> menuMusic = sound->BackgroundMusic;

    // The button captioned "5" must set levelnum to its zero-based index, 4.
    ASSERT_TRUE(button(4).button->press());
    EXPECT_EQ(views->levelnum, 4);
    EXPECT_EQ(views->currentView, GameView::PlayGame);
    EXPECT_TRUE(shown(GameView::PlayGame));
    EXPECT_FALSE(shown(GameView::LevelSelect));
    EXPECT_EQ(playsOf("tap"), 1);
    EXPECT_EQ(playsOf("board"), 1);
    ASSERT_TRUE(sound->BackgroundMusic);
    EXPECT_FALSE(sound->BackgroundMusic == menuMusic);
    EXPECT_TRUE(sound->BackgroundMusic->isPlaying());
    EXPECT_TRUE(sound->BackgroundMusic->loop);
}

// The deal hides the loading screen at once; without a board to deal on, the
// button's own sequence hides it a frame later.
TEST_F(LevelScreenTest, TheLoadingScreenShowsUntilOneFrameAfterTheLevelIsStarted) {
    build();
    control->playControl = nullptr;
    setPacks({MakePack("Classic", Difficulty::easy, 80, 10)});
    show(GameView::LevelSelect);
    tick();
    ASSERT_TRUE(button(2).button->press());
    EXPECT_TRUE(shown(GameView::PlayGame));
    EXPECT_TRUE(loadingScreen->activeSelf());
    // The level screen is gone by now; its button's sequence still finishes.
    tick();
    EXPECT_FALSE(loadingScreen->activeSelf());
}

TEST_F(LevelScreenTest, APressDealsTheLevelOnTheBoard) {
    build();
    LevelPack pack = MakePack("Classic", Difficulty::easy, 80, 10);
    // MakePack() sets the counts only. The deal needs actual level records, so 80 default ones are
    // added.
    pack.levels.resize(80);
    setPacks({pack});
    show(GameView::LevelSelect);
    tick();
    engine::LogCapture log;
    ASSERT_TRUE(button(4).button->press());
    // The addresses are compared: the board points into the loader's own list, so replacing that
    // list ends the pointer's life.
    EXPECT_EQ(board->currentLevel, &loader->LevelPacks[0].levels[4]);
    EXPECT_TRUE(board->loadedLevel);
    // The loading screen is shown and hidden again within the press, so activeSelf() alone could
    // not tell that it ever appeared.
    EXPECT_EQ(loadingProbe->shows, 1);
    EXPECT_FALSE(loadingScreen->activeSelf());
    // The button's sequence ends in this frame and finds the screen already hidden, which must not
    // count as an error.
    tick();
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(LevelScreenTest, AFailedDealIsLoggedAndTheBoardStillShows) {
    build();
    setPacks({MakePack("Classic", Difficulty::easy, 80, 10)});  // no level records
    show(GameView::LevelSelect);
    tick();
    engine::LogCapture log;
    ASSERT_TRUE(button(4).button->press());
    // One error now and still one after the next frame: the failure is reported once and not
    // repeated.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("LoadLevel failed"));
    EXPECT_TRUE(shown(GameView::PlayGame));
    tick();
    // Even when the deal fails, the loading screen must not stay over the board.
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(LevelScreenTest, ALockedButtonCannotBePressed) {
    build();
    // Three unlocked levels make index 3 the first locked one.
    setPacks({MakePack("Classic", Difficulty::easy, 80, 3)});
    show(GameView::LevelSelect);
    // press() reports false on a button that is not interactable, and the view and the music must
    // stay as they were.
    EXPECT_FALSE(button(3).button->press());
    EXPECT_EQ(views->currentView, GameView::LevelSelect);
    EXPECT_EQ(playsOf("board"), 0);
}

}  // namespace
