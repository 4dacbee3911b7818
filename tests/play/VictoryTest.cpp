// Winning a level: the unlock, the save, the pack flags and keys, the message
// by pack position, the timing of the panel, and the end-of-level controls.
#include <gtest/gtest.h>

#include <array>

#include "localization/TranstatedText.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "play/BoardWorld.h"
#include "social/UIReview.h"

using namespace boardtest;

namespace {

// The three main packs and further ones, by position: winter and extra have
// completion flags, a sixth pack has none.
BoardOptions packsByPosition() {
    // The packs differ in length, so a last level in one is an ordinary level in another: level 79
    // ends the first pack, but not the second with its 90 levels.
    BoardOptions options;
    options.packs.push_back(makePack(0, "Easy", Difficulty::easy, 80));
    options.packs.push_back(makePack(1, "Medium", Difficulty::medium, 90));
    options.packs.push_back(makePack(2, "Hard", Difficulty::hard, 100));
    // Winter shares its difficulty with the first pack, so its message can only be right if it
    // uses the pack's name and not the difficulty.
    options.packs.push_back(makePack(3, "Winter", Difficulty::easy, 30));
    options.packs.push_back(makePack(4, "Extra", Difficulty::hard, 40));
    options.packs.push_back(makePack(5, "Sixth", Difficulty::easy, 10));
    return options;
}

}  // namespace

TEST(Victory, TheMessageUnlockAndPackFlagsByPackPosition) {
    // Levels are given as indexes from 0, while the messages count from 1: level 5 is announced as
    // level 6.
    struct Case {
        int pack, level, unlockedBefore;
        std::array<bool, 3> finishedBefore;
        const char* title;
        const char* body;
        int unlockedAfter;
        bool nextLevelOffered;
        const char* nextCaption;  // after a pack's last level the button leads to the pack screen
    };
    const std::array<bool, 3> none{false, false, false};
    // The fourth row wins the last level of a pack that was finished before, so it gets the
    // ordinary message, though the button still leads to the pack screen. In the game row the
    // panel's button is hidden, but its caption is set all the same.
    const Case cases[] = {
        {0, 5, 6, none, "Congratulations!", "You solved level 6!", 7, true, "Next level"},
        {0, 0, 7, none, "Congratulations!", "You solved level 1!", 7, true, "Next level"},
        {0, 79, 80, {false, true, false}, "Pack complete!", "You finished the EASY pack!", 80, true, "Choose a pack"},
        {0, 79, 80, {true, false, false}, "Congratulations!", "You solved level 80!", 80, true, "Choose a pack"},
        {1, 89, 89, none, "Pack complete!", "You finished the MEDIUM pack!", 90, true, "Choose a pack"},
        {2,
         99,
         100,
         {true, true, false},
         "You beat the game!",
         "All three main packs solved.",
         100,
         false,
         "Choose a pack"},
        {2, 98, 99, {true, true, false}, "Congratulations!", "You solved level 99!", 100, true, "Next level"},
        {3, 29, 30, {true, true, true}, "Pack complete!", "You finished the Winter pack!", 30, true, "Choose a pack"},
        {3, 3, 4, none, "Congratulations!", "You solved level 4!", 5, true, "Next level"},
        {4, 39, 40, none, "Pack complete!", "You finished the Extra pack!", 40, true, "Choose a pack"},
        {4, 38, 39, none, "Congratulations!", "You solved level 39!", 40, true, "Next level"},
        {5, 9, 10, none, "Pack complete!", "You finished the Sixth pack!", 10, true, "Choose a pack"},
    };
    const char* keys[] = {"EasyPack", "MediumPack", "HardPack", "WinterPack", "ExtraPack"};
    for (const Case& c : cases) {
        SCOPED_TRACE("pack " + std::to_string(c.pack) + " level " + std::to_string(c.level));
        BoardWorld w(packsByPosition());
        // Flags and keys are in pack order, so one index serves the pack, its flag in memory and
        // its stored key.
        bool* flags[] = {&w.game->FinishedEasyPack, &w.game->FinishedMediumPack, &w.game->FinishedHardPack,
                         &w.game->FinishedWinterPack, &w.game->FinishedExtraPack};
        // The flag and its stored key are set together, so that both start from the same state
        // before the win.
        for (int p = 0; p < 3; ++p) {
            *flags[p] = c.finishedBefore[p];
            Prefs().setInt(keys[p], c.finishedBefore[p] ? 1 : 0);
        }
        LevelPack& pack = w.loader->LevelPacks[c.pack];
        // The count is set before the load and the win, as the win raises it from whatever it
        // finds there.
        pack.no_levelsUnlocked = c.unlockedBefore;
        w.load(c.pack, c.level);

        w.winWithLastSwap();
        // By 2.6 seconds the banners have played, the pause after them is over and the panel is
        // open.
        w.wait(2.6f);

        EXPECT_TRUE(w.victory->gameObject().activeSelf());
        EXPECT_TRUE(w.victory->gradient->enabled());
        EXPECT_EQ(w.victory->title->text, c.title);
        EXPECT_EQ(w.victory->description->text, c.body);
        EXPECT_EQ(pack.no_levelsUnlocked, c.unlockedAfter);
        EXPECT_EQ(w.victory->NextLevelButton->activeSelf(), c.nextLevelOffered);
        EXPECT_EQ(w.victory->nextLevelCaption->text->text, c.nextCaption);
        // A title other than the ordinary one means a pack or the whole game was finished, and in
        // both cases the flag of the pack just won must be set.
        bool finishesPack = std::string(c.title) != "Congratulations!";
        for (int p = 0; p < 5; ++p) {
            // For the sixth pack p never equals c.pack, so the row demands that its win sets none
            // of the five flags.
            bool expected = (p < 3 && c.finishedBefore[p]) || (finishesPack && p == c.pack);
            EXPECT_EQ(*flags[p], expected) << keys[p];
            EXPECT_EQ(Prefs().getInt(keys[p]), expected ? 1 : 0) << keys[p];
        }
    }
}

TEST(Victory, TheWinIsSavedAndThePanelOpensAfterTheBannersHadTheirTime) {
    BoardWorld w(packsByPosition());
    UIReview& review = GameObject::create("RatePrompt").addComponent<UIReview>();
    w.play->reviewMenu = &review;
    LevelPack& easy = w.loader->LevelPacks[0];
    easy.no_levelsUnlocked = 6;
    w.load(0, 5);
    // Saving logs "true", so from here on the number of such lines is the number of saves.
    LogCapture log;

    w.winWithLastSwap();
    EXPECT_TRUE(w.play->hasVictory);
    EXPECT_TRUE(w.sideNext->gameObject().activeSelf());
    EXPECT_TRUE(w.play->ColumnComplete[3]->graphics->activeSelf());
    EXPECT_FALSE(w.victory->gameObject().activeSelf());
    EXPECT_EQ(easy.no_levelsUnlocked, 7) << "the win is recorded at the winning swap";
    EXPECT_EQ(log.count("true"), 1) << "and saved then";
    EXPECT_TRUE(files::fileExists(PlayerData::FilePath()));

    // The steps add up to 2.0, 2.3 and 2.6 seconds after the swap: the banners are done at the
    // first, the panel is still closed at the second and open at the third.
    w.wait(2.0f);
    EXPECT_FALSE(w.play->hasVictory) << "every banner has played through";
    EXPECT_TRUE(w.sideNext->gameObject().activeSelf());
    w.wait(0.3f);
    EXPECT_FALSE(w.victory->gameObject().activeSelf());
    w.wait(0.3f);
    EXPECT_TRUE(w.victory->gameObject().activeSelf());
    EXPECT_EQ(easy.no_levelsUnlocked, 7);
    EXPECT_EQ(log.count("true"), 1) << "saved once";
    EXPECT_EQ(review.PlayedLevels, 1);

    // What was written comes back in a new run.
    ASSERT_TRUE(files::fileExists(PlayerData::FilePath()));
    // The count in memory is lowered first, so that the 7 found at the end can only come from the
    // file.
    easy.no_levelsUnlocked = 1;
    PlayerData reader;
    // The second PlayerData gets the same pack source, so what it loads lands in the pack checked
    // below. Reading has to succeed before loading.
    reader.packSource = w.playerData->packSource;
    ASSERT_TRUE(reader.ReadPlayerData());
    ASSERT_TRUE(reader.LoadPlayerData());
    EXPECT_EQ(easy.no_levelsUnlocked, 7);
}

TEST(Victory, AWinCountsForTheLevelWonEvenWhenThePlayerMovesOnAtOnce) {
    BoardWorld w(packsByPosition());
    LevelPack& easy = w.loader->LevelPacks[0];
    easy.no_levelsUnlocked = 6;
    w.load(0, 5);
    w.winWithLastSwap();

    w.play->UI_LoadNextLevel();  // the side button, before the panel came up
    // Three seconds is longer than the panel needs to open, so a routine left over from the won
    // board would show itself by now.
    w.wait(3);

    EXPECT_EQ(w.views->levelnum, 6);
    // The win counts from the level that was on the board at the swap. Had it been worked out
    // after the move to level 6, the count would be 6 + 2 = 8.
    EXPECT_EQ(easy.no_levelsUnlocked, 7) << "level 6 was won, not level 7";
    EXPECT_FALSE(w.victory->gameObject().activeSelf()) << "no panel over the new board";
}

TEST(Victory, AWinIsKeptWhenTheControllerIsSwitchedOffDuringThePause) {
    BoardWorld w(packsByPosition());
    LevelPack& easy = w.loader->LevelPacks[0];
    easy.no_levelsUnlocked = 6;
    w.load(0, 5);
    w.winWithLastSwap();
    // The press starts the cool-down, so that switching the object off cuts it short along with
    // the routine that opens the panel.
    w.play->UI_ReloadLevel();

    // Switching the controller's object off ends its routines.
    w.play->gameObject().setActive(false);
    EXPECT_EQ(easy.no_levelsUnlocked, 7);
    EXPECT_TRUE(files::fileExists(PlayerData::FilePath()));
    // No routine is left to end the cool-down, so the switch-off itself has to clear it, or reload
    // presses would go on being ignored.
    EXPECT_FALSE(w.play->reloadCoolingDown()) << "the reload control is not left dead";

    w.play->gameObject().setActive(true);
    w.wait(3);
    EXPECT_EQ(easy.no_levelsUnlocked, 7) << "recorded once";
}

TEST(Victory, TheNextLevelControlLoadsTheNextLevelOrReturnsToThePacks) {
    BoardWorld w(packsByPosition());
    // Level 88 is the last but one of 90, so the first press has a level to go to and the second
    // has none.
    w.load(1, 88);
    w.winWithLastSwap();
    w.wait(2.6f);

    w.play->UI_LoadNextLevel();
    w.frame();
    EXPECT_EQ(w.views->levelnum, 89);
    EXPECT_EQ(w.play->currentLevel, &w.loader->LevelPacks[1].levels[89]);
    EXPECT_FALSE(w.victory->gameObject().activeSelf());
    EXPECT_FALSE(w.play->currentLevel->SolvedAll);

    // The board now holds the pack's last level, still unsolved. The button leads to the pack
    // screen by position alone, and the level number stays at 89 instead of running to 90.
    w.play->UI_LoadNextLevel();
    w.frame();
    EXPECT_EQ(w.views->currentView, GameView::PackSelect);
    EXPECT_EQ(w.views->levelnum, 89);
    EXPECT_TRUE(w.play->loadedLevel) << "the board is not unloaded";
}

// The panel is shared by every board: a caption set for the pack screen must
// not stay on the next win of a level that has one after it.
TEST(Victory, TheNextLevelCaptionFollowsWhereTheButtonLeads) {
    BoardWorld w(packsByPosition());
    // The last level comes first, so that both captions are already changed when the later win has
    // to set them back.
    w.load(1, 89);
    w.winWithLastSwap();
    w.wait(2.6f);
    const auto side = [&] {
        // The side button's text is found through its child's name, so renaming that child
        // "Caption" breaks this lookup. It is read afresh at each call.
        return w.play->btnSideNextLevel->gameObject().findChild("Caption")->getComponent<Text>()->text;
    };
    EXPECT_EQ(w.victory->nextLevelCaption->text->text, "Choose a pack");
    EXPECT_EQ(side(), "Choose a pack");
    w.load(1, 88);
    w.winWithLastSwap();
    w.wait(2.6f);
    EXPECT_EQ(w.victory->nextLevelCaption->text->text, "Next level");
    EXPECT_EQ(side(), "Next level");
}

TEST(Victory, AfterTheLastGameWinTheNextLevelButtonReturnsWithTheNextLoad) {
    BoardWorld w(packsByPosition());
    // With the first two main packs finished, the last level of the third wins the game, which
    // hides the panel's button.
    w.game->FinishedEasyPack = w.game->FinishedMediumPack = true;
    w.load(2, 99);
    w.winWithLastSwap();
    w.wait(2.6f);
    ASSERT_FALSE(w.victory->NextLevelButton->activeSelf());
    // Any level will do for the second load: it is the load itself, and not another win, that
    // brings the button back.
    w.load(2, 10);
    EXPECT_TRUE(w.victory->NextLevelButton->activeSelf());
}

TEST(Victory, GoingBackLeavesTheBoardForTheLevelScreen) {
    BoardWorld w;
    w.load();
    // The pause screen is open and a card is held in mid-drag, so going back has to close the one
    // and drop the other.
    w.pauseScreen->setActive(true);
    Vec2 start = BoardWorld::slot(10);
    w.pointer(PointerEvent::Type::Down, start);
    w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});

    w.victory->goBack();
    w.frame();

    EXPECT_FALSE(w.pauseScreen->activeSelf());
    EXPECT_EQ(w.views->currentView, GameView::LevelSelect);
    EXPECT_FALSE(w.board->activeSelf());
    EXPECT_FALSE(w.play->loadedLevel);
    EXPECT_FALSE(w.play->lastDragged);
    // Leaving for the level screen unloads the board, unlike the way to the pack screen from the
    // last level.
    for (const Ref<UICard>& card : w.play->cardsList) EXPECT_EQ(card->cardText->text, "");
}

TEST(Victory, TheDelayedVictoryShowOpensThePanelAfterOneSecond) {
    BoardWorld w;
    w.load();
    // There is no win here, so the texts are set by hand; opening the panel must leave them as
    // they are.
    w.victory->setTexts("Title", "Body");
    LogCapture log;
    w.play->UI_VictoryShow();
    // The two waits put the checks at 0.9 and 1.1 seconds, on either side of the one-second delay.
    w.wait(0.9f);
    EXPECT_FALSE(w.victory->gameObject().activeSelf());
    w.wait(0.2f);
    EXPECT_TRUE(w.victory->gameObject().activeSelf());
    EXPECT_EQ(w.victory->title->text, "Title");
    EXPECT_EQ(log.count("Pulling up victory screen"), 1);
}

TEST(Victory, AlreadyRatedOnlyForTheStoredOne) {
    BoardWorld w;
    EXPECT_FALSE(PlayControl::AlreadyRated());
    // Only exactly 1 counts as rated, not any value other than zero; a missing entry counts as not
    // rated.
    Prefs().setInt("rated", 2);
    EXPECT_FALSE(PlayControl::AlreadyRated());
    Prefs().setInt("rated", 1);
    EXPECT_TRUE(PlayControl::AlreadyRated());
}
