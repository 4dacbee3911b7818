// Putting a level on the board and taking it off: the reset of the screen,
// pictures and words, headers, unloading, the widget list, and the reload
// control with its cool-down.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "play/BoardWorld.h"

using namespace boardtest;

// LoadLevel takes the chosen pack and level, resets the screens around the board, deals the cards
// and fills the card and header widgets; UnloadLevel empties them, and UI_ReloadLevel deals the
// same level again under a cool-down. The tests spoil the state first and then check what a load
// puts right or, when it is refused, leaves alone. Whether a deal took place is read from the
// number of Random draws, which starts again from zero at each seed. A level on the board blocks a
// plain load until it is unloaded or a reload is asked for.
TEST(LevelLifecycle, LoadingResetsTheBoardScreen) {
    BoardWorld w;
    Prefs().setInt("hintsNo", 5);
    w.sideNext->gameObject().setActive(true);
    w.loadingScreen->setActive(true);
    w.victory->NextLevelButton->setActive(false);
    w.game->playControl = nullptr;

    Level& level = w.load(0, 1);

    EXPECT_EQ(w.hintsLabel->text, "5");
    EXPECT_EQ(w.levelLabel->text, std::to_string(level.id));
    EXPECT_FALSE(w.sideNext->gameObject().activeSelf());
    EXPECT_FALSE(w.hints->gameObject().activeSelf());
    EXPECT_FALSE(w.refill->gameObject().activeSelf());
    EXPECT_FALSE(w.victory->gameObject().activeSelf());
    EXPECT_FALSE(w.victory->gradient->enabled());
    EXPECT_TRUE(w.victory->NextLevelButton->activeSelf());
    EXPECT_FALSE(w.loadingScreen->activeSelf());
    for (const Ref<UIColumnComplete>& banner : w.play->ColumnComplete) EXPECT_FALSE(banner->graphics->activeSelf());
    EXPECT_EQ(w.game->playControl.get(), w.play);
    // The controller points at the pack's own Level and not at a copy, so the play changes that
    // object.
    EXPECT_EQ(w.play->currentLevel, &w.loader->LevelPacks[0].levels[1]);
    EXPECT_TRUE(w.play->loadedLevel);
}

TEST(LevelLifecycle, LoadingIsRefusedWithoutSomethingToLoad) {
    // The reload flag goes straight to LoadLevel. It is true in the last three cases, so there the
    // refusal comes from the prepared state and not from a board already in place.
    struct Case {
        const char* what;
        std::function<void(BoardWorld&)> prepare;
        bool reload;
    };
    const Case cases[] = {
        {"a level is on the board and no reload is asked", [](BoardWorld& w) { w.load(); }, false},
        {"the packs are not loaded yet", [](BoardWorld& w) { w.game->levelsLoaded = false; }, true},
        {"a negative level number", [](BoardWorld& w) { w.views->levelnum = -1; }, true},
        {"no packs", [](BoardWorld& w) { w.loader->LevelPacks.clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        c.prepare(w);
        // Taken after prepare, since the first case has a level on the board by then and a refused
        // load must leave that pointer alone.
        Level* before = w.play->currentLevel;
        w.hintsLabel->text = "untouched";
        w.loadingScreen->setActive(true);
        // Seeding also sets the draw count back to zero; without it the deal made by w.load() in
        // the first case would be counted.
        Random::seed(1);
        w.play->LoadLevel(c.reload);
        EXPECT_EQ(w.hintsLabel->text, "untouched");
        EXPECT_EQ(Random::draws(), 0u) << "no deal";
        EXPECT_EQ(w.play->currentLevel, before);
        EXPECT_FALSE(w.loadingScreen->activeSelf()) << "the loading screen goes in every case";
    }
}

TEST(LevelLifecycle, CardsShowTheirPictureOrTheirWordInThePlayersLanguage) {
    BoardOptions options;
    // A word card's text is kept under its name; a picture card's name that
    // happens to be a key shows the picture and its own name.
    options.translations["a3"] = "drei";
    options.translations["pear"] = "Birne";
    LevelPack pack = makePack(0, "Easy", Difficulty::easy, 1);
    pack.levels[0] = makeLevel(1, Difficulty::easy, kHeaders,
                               {{"apple.png ", " pear", "fig.png.png", "a3"}, group('b'), group('c'), group('d')});
    options.packs.push_back(pack);
    BoardWorld w(options);
    w.addPictures({"apple", "pear"});
    // The capture has to exist before the load, because the missing pictures are logged while the
    // cards are filled.
    LogCapture log;
    Level& level = w.load();

    int seen = 0;
    for (std::size_t i = 0; i < level.CurrentState.size(); ++i) {
        const UICard& card = *w.play->cardsList[i];
        const std::string& name = level.CurrentState[i];
        std::string clean = PlayControl::getCleanName(name);
        SCOPED_TRACE(name);
        // Only the word card "a3" takes its translation. For " pear" the clean name "pear" is also
        // a key, yet the card keeps "pear" and not "Birne", because it has a picture.
        EXPECT_EQ(card.cardText->text, clean == "a3" ? "drei" : clean);
        bool picture = clean == "apple" || clean == "pear";
        EXPECT_EQ(card.picture->enabled(), picture);
        EXPECT_EQ(card.cardText->enabled(), !picture);
        EXPECT_EQ(card.isPictureNull, !picture);
        if (picture) {
            EXPECT_EQ(card.picture->sprite->name, clean);
            ++seen;
        } else {
            EXPECT_EQ(log.count("sprite not found:" + clean), 1);
        }
    }
    // Whether a picture is expected is worked out with getCleanName too, so a cleaner that left
    // ".png" in place would pass part of the loop; the count of two catches that.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(PlayControl::getCleanName("fig.png.png"), "fig");
    EXPECT_EQ(PlayControl::getCleanName("  two words.png\t"), "two words");
    // The suffix is matched with its case, so an upper-case ending stays part of the name.
    EXPECT_EQ(PlayControl::getCleanName("Apple.PNG"), "Apple.PNG");
}

TEST(LevelLifecycle, HeadersShowByDifficultyAndSolvedColumns) {
    struct Case {
        Difficulty difficulty;
        // Visible before any column is solved, and once column 0 is solved.
        std::vector<bool> atStart, afterSolvingColumn0;
    };
    const Case cases[] = {
        {Difficulty::easy, {true, true, true, true}, {true, true, true, true}},
        {Difficulty::medium, {false, false, true, false}, {true, false, true, false}},
        {Difficulty::hard, {false, false, false, false}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        BoardOptions options;
        LevelPack pack = makePack(0, "Pack", c.difficulty, 1);
        pack.levels[0] = makeLevel(1, c.difficulty, {"fruit", "tools", "other", "colours"});
        options.packs.push_back(pack);
        BoardWorld w(options);
        w.load();
        // Column 0 lacks only a3, which lies at position 6 in column 1, while b2 sits in its place
        // at position 3. One swap solves column 0 and no other column.
        w.arrange({{"a0", "a1", "a2", "b2"}, {"b0", "b1", "a3", "c0"}, {"b3", "c1", "c2", "c3"}, group('d')});
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w.play->headerList[i]->headerText->enabled(), c.atStart[i]) << i;

        w.drag(3, 6);
        ASSERT_TRUE(w.play->currentLevel->CurrentSolved[0]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.play->headerList[i]->headerText->enabled(), c.afterSolvingColumn0[i]) << i;

        // The text and colour are set even when the header is hidden: on hard this header never
        // becomes visible here, yet it reads the same. The key "other" gets its own wording and
        // colour, while "fruit" is shown with a capital.
        const Text& other = *w.play->headerList[2]->headerText;
        EXPECT_EQ(other.text, "Odd ones out");
        EXPECT_EQ(other.color, w.play->colorVarnox);
        EXPECT_EQ(w.play->headerList[0]->headerText->text, "Fruit");
        EXPECT_EQ(w.play->headerList[0]->headerText->color, Color::white());
    }
}

TEST(LevelLifecycle, UnloadingEmptiesEveryCard) {
    BoardWorld w;
    w.load();
    // A hint is shown first so that its card has content which unloading must clear as well.
    w.play->UI_HintsActivate();
    // The flag requests the unloading and is expected to be down again after the call.
    w.play->unloadLevel = true;
    w.play->UnloadLevel();
    for (const Ref<UICard>& card : w.play->cardsList) {
        EXPECT_EQ(card->cardText->text, "");
        EXPECT_TRUE(card->isPictureNull) << "the board's empty sprite is none";
    }
    EXPECT_TRUE(w.hints->hint1->isPictureNull);
    EXPECT_FALSE(w.play->loadedLevel);
    EXPECT_FALSE(w.play->unloadLevel);

    // Unloaded, a level button's load deals again.
    w.load();
    EXPECT_TRUE(w.play->loadedLevel);
    EXPECT_NE(w.play->cardsList[0]->cardText->text, "");
}

TEST(LevelLifecycle, TheCardListIsRebuiltInTheOrderOfTheNumbersInTheNames) {
    BoardWorld w;
    // The hint cards are UICard objects too, so their panel is switched off to keep them out of
    // the rebuilt list.
    w.hints->gameObject().setActive(false);
    w.play->cardsList[5]->gameObject().setName("card 12");
    w.play->cardsList[12]->gameObject().setName("card 5");
    w.play->cardsList[7]->gameObject().setName("nameless");
    // The pointers are taken before the rebuild, because afterwards the same indexes hold other
    // cards.
    UICard* renamed12 = w.play->cardsList[5].get();
    UICard* nameless = w.play->cardsList[7].get();
    w.columns[3]->setActive(false);

    w.play->GetListUICard();

    // Of 16 cards the four in column 3 drop out, among them the one just named "card 5". The rest
    // sort as 0, 0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, with the two zeros kept in their former
    // order.
    ASSERT_EQ(w.play->cardsList.size(), 12u) << "inactive cards are left out";
    EXPECT_EQ(w.play->cardsList[1].get(), nameless) << "no digits sorts as 0, after the card named 0";
    EXPECT_EQ(w.play->cardsList.back().get(), renamed12);

    LogCapture log;
    // The number does not fit an int, so the result is 0 and the digits are logged. Otherwise the
    // first run of digits counts, and a minus sign before it is ignored.
    EXPECT_EQ(PlayControl::IntFromString("card 99999999999"), 0);
    EXPECT_TRUE(log.contains("failed to convert to int value: 99999999999"));
    EXPECT_EQ(PlayControl::IntFromString("x12y34"), 12);
    EXPECT_EQ(PlayControl::IntFromString("-7"), 7);
}

TEST(LevelLifecycle, ReloadPressesWithinTheCoolDownDealOnce) {
    struct Case {
        float secondsApart;
        int deals;
    };
    // The cool-down ends somewhere between 0.5 and 0.8 seconds after the first press; a change to
    // its length has to stay in that range or move these rows.
    const Case cases[] = {{0.2f, 1}, {0.5f, 1}, {0.8f, 2}, {1.5f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsApart);
        BoardWorld w;
        w.load();
        int deals = 0;
        for (int press = 0; press < 2; ++press) {
            if (press == 1) w.wait(c.secondsApart);
            // The count starts from zero at each press, so draws left from the first deal cannot
            // pass for a second one.
            Random::seed(3);
            w.play->UI_ReloadLevel();
            if (Random::draws() > 0) ++deals;
        }
        EXPECT_EQ(deals, c.deals);
    }
}

TEST(LevelLifecycle, ReloadCancelsADragAndDealsTheSameLevelAgain) {
    BoardWorld w;
    Level& level = w.load(0, 2);
    Vec2 start = BoardWorld::slot(10);
    w.pointer(PointerEvent::Type::Down, start);
    // Moving the held card by 40 units is enough to start a drag, which the next check makes sure
    // of before the reload interrupts it.
    w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
    ASSERT_TRUE(w.play->lastDragged);

    w.play->UI_ReloadLevel();
    w.frame();
    EXPECT_FALSE(w.play->lastDragged);
    EXPECT_EQ(w.play->currentLevel, &level);
    // Sixteen cards on the board and two on the hint panel, inactive ones included: the reload
    // reuses the widgets and adds none.
    EXPECT_EQ(w.engine.findObjectsOfType<UICard>(true).size(), 18u);
    for (std::size_t i = 0; i < level.CurrentState.size(); ++i)
        EXPECT_EQ(w.play->cardsList[i]->cardText->text, level.CurrentState[i]);
}
