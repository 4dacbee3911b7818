// The pack screen: buttons filled from the pack list, hidden beyond it, and a
// press opening the pack at the button's place.
#include <gtest/gtest.h>

#include "MenuScene.h"

namespace {

// The tests look at the buttons in packs->levelPacksUI, whose places match those in the loader's
// pack list. A showing fills them from that list once the packs are reported loaded.
class PackScreenTest : public MenuScene {
protected:
    // The index is not checked, so i must be below the number of buttons given to build().
    UILevelPack& button(int i) { return *packs->levelPacksUI[static_cast<std::size_t>(i)]; }

    // Button i shows pack i, with its translated name and its caption in its colour.
    void expectButtonsFor(int buttons, int packCount) {
        // The last pack is named in capitals yet expects the label "Winter": the name is looked up
        // without regard to case and the table's text is shown.
        const std::vector<LevelPack> all = {
            MakePack("Classic", Difficulty::easy, 80, 1),  MakePack("Winter", Difficulty::medium, 90, 1),
            MakePack("Animals", Difficulty::hard, 100, 1), MakePack("Extra", Difficulty::easy, 10, 1),
            MakePack("WINTER", Difficulty::hard, 10, 1),
        };
        const char* names[] = {"Classic", "Winter", "Animals", "Extra", "Winter"};
        const char* captions[] = {"EASY", "MEDIUM", "HARD", "EASY", "HARD"};
        build(buttons);
        // Read only after build(), since packs is null before it.
        const engine::Color colors[] = {packs->easyColor, packs->mediumColor, packs->hardColor, packs->easyColor,
                                        packs->hardColor};
        // Takes the first packCount packs, so packCount may be at most 5.
        setPacks({all.begin(), all.begin() + packCount});
        show(GameView::PackSelect);
        // A failed ASSERT leaves only this helper, which is enough because its callers do nothing
        // after it.
        ASSERT_TRUE(shown(GameView::PackSelect));
        for (int i = 0; i < buttons; ++i) {
            SCOPED_TRACE(i);
            UILevelPack& b = button(i);
            const bool hasPack = i < packCount;
            EXPECT_EQ(b.gameObject().activeSelf(), hasPack);
            // A hidden button has no pack to compare with; going on would index past the end of
            // the loader's list.
            if (!hasPack) continue;
            EXPECT_EQ(b.packName->text, names[i]);
            EXPECT_EQ(b.difText->text, captions[i]);
            EXPECT_EQ(b.difText->color, colors[i]);
            // The button points at the loader's own entry and not at a copy.
            EXPECT_EQ(b.levelPack, &loader->LevelPacks[static_cast<std::size_t>(i)]);
        }
    }
};

TEST_F(PackScreenTest, ButtonsBeyondThePacksAreHidden) { expectButtonsFor(5, 3); }

// With three buttons the pass has to stop after the third pack and not reach for a fourth button.
TEST_F(PackScreenTest, PacksBeyondTheButtonsAreNotShown) { expectButtonsFor(3, 5); }

TEST_F(PackScreenTest, AnUnknownDifficultyKeepsTheLabelAsItWas) {
    build(2);
    // A text and a colour that the screen would not set itself, so any write to the label shows.
    button(1).difText->text = "OLD";
    const engine::Color old = engine::Color::rgb255(1, 2, 3);
    button(1).difText->color = old;
    // The second pack's difficulty is none of the three known ones. Its name must still be filled
    // in; only the difficulty label is left out.
    setPacks({MakePack("Classic", Difficulty::easy, 80, 1), MakePack("Extra", static_cast<Difficulty>(0), 10, 1)});
    show(GameView::PackSelect);
    EXPECT_EQ(button(1).difText->text, "OLD");
    EXPECT_EQ(button(1).difText->color, old);
    EXPECT_EQ(button(1).packName->text, "Extra");
}

TEST_F(PackScreenTest, NothingChangesBeforeThePacksAreLoaded) {
    build(2);
    button(0).packName->text = "from the scene";
    // Written straight into the loader instead of through setPacks(), so levelsLoaded stays false.
    loader->LevelPacks = {MakePack("Classic", Difficulty::easy, 80, 1)};
    show(GameView::PackSelect);
    EXPECT_EQ(button(0).packName->text, "from the scene");
    // There is no second pack, so a pass over the buttons would have hidden this one.
    EXPECT_TRUE(button(1).gameObject().activeSelf());
}

TEST_F(PackScreenTest, AMissingKeyStopsThePassAtThatButton) {
    build(3);
    for (int i = 0; i < 3; ++i) button(i).packName->text = "old";
    setPacks({MakePack("Classic", Difficulty::easy, 80, 1), MakePack("Nowhere", Difficulty::easy, 80, 1),
              MakePack("Winter", Difficulty::easy, 80, 1)});
    engine::LogCapture log;
    // Called directly, without a switch of view, so that the exception reaches the test.
    EXPECT_THROW(packs->UpdateLevelPacks(), std::runtime_error);
    // Button 0 was done before the throw, button 1 failed at the lookup before its text was
    // written, and button 2 was not reached.
    EXPECT_EQ(button(0).packName->text, "Classic");
    EXPECT_EQ(button(1).packName->text, "old");
    EXPECT_EQ(button(2).packName->text, "old");
}

TEST_F(PackScreenTest, EachButtonOpensThePackAtItsPlace) {
    build(3);
    setPacks({MakePack("Classic", Difficulty::easy, 80, 1), MakePack("Winter", Difficulty::medium, 90, 1),
              MakePack("Animals", Difficulty::hard, 100, 1)});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        show(GameView::PackSelect);
        // A leftover level number, so that the 0 expected below proves that the press resets it.
        views->levelnum = 7;
        engine::LogCapture log;
        // The record of plays grows from pass to pass. Remembering its length lets the check below
        // pick the first sound started by this press, whatever follows it.
        const std::size_t tapsBefore = audio.plays().size();
        ASSERT_TRUE(button(i).gameObject().getComponent<engine::Button>()->press());
        EXPECT_EQ(log.count("OnClick"), 1);
        EXPECT_EQ(views->packnum, i);
        EXPECT_EQ(views->levelnum, 0);
        EXPECT_EQ(views->currentView, GameView::LevelSelect);
        EXPECT_TRUE(shown(GameView::LevelSelect));
        EXPECT_FALSE(shown(GameView::PackSelect));
        // Guards the index in the next check, which would otherwise read past the end.
        ASSERT_GT(audio.plays().size(), tapsBefore);
        EXPECT_EQ(audio.plays()[tapsBefore].clip, "tap");
    }
}

TEST_F(PackScreenTest, ALaterManagerRemovesItself) {
    build(1);
    // The pack screen starts inactive. Showing it first puts its manager in place before the
    // second one arrives.
    show(GameView::PackSelect);
    UILevelPackManager* second = nullptr;
    engine.buildScene([&] { second = &engine::GameObject::create("Another").addComponent<UILevelPackManager>(); });
    EXPECT_FALSE(second->alive());
    // The newcomer must not have taken over the shared instance while removing itself.
    EXPECT_EQ(UILevelPackManager::instance.get(), packs);
}

}  // namespace
