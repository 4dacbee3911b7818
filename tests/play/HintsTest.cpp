// Hints on the board and the refill of the hint counter.
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Files.h"
#include "play/BoardWorld.h"

using namespace boardtest;

// UI_HintsActivate picks a card that is not locked, looks for a partner of its group in another
// column and shows both on the hint panel, leaving the board and the stored counter as they were.
// Where chance decides, a test scripts the Random draws so that the chosen cards are known. The
// refill controls work on the stored counter "hintsNo", which the label repeats and a later load
// reads again.
TEST(Hints, AHintShowsTwoCardsOfOneGroupInDifferentColumnsAndCostsNothing) {
    BoardWorld w;
    w.load();
    ASSERT_EQ(w.hintsLabel->text, "0");
    // This copy is compared after the hint and also tells where each hinted card lies.
    Names before = w.play->currentLevel->CurrentState;

    w.play->UI_HintsActivate();

    EXPECT_TRUE(w.hints->gameObject().activeSelf());
    EXPECT_TRUE(w.hints->gradient->enabled());
    EXPECT_EQ(w.hintsLabel->text, "");
    EXPECT_EQ(Prefs().getInt("hintsNo"), 0);
    EXPECT_EQ(w.play->currentLevel->CurrentState, before);
    std::string one = w.hints->hint1->cardText->text, two = w.hints->hint2->cardText->text;
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    // In the default pack a card's name is its group letter and a digit, so "a0" and "a3" are
    // partners.
    EXPECT_EQ(one[0], two[0]) << one << " and " << two << " share a group";
    auto column = [&](const std::string& card) {
        // With four cards to a column, a card found at index 6 is in column 1.
        return (std::find(before.begin(), before.end(), card) - before.begin()) / 4;
    };
    EXPECT_NE(column(one), column(two));
    EXPECT_TRUE(w.hints->hint2->gameObject().activeSelf());
    EXPECT_FALSE(w.hints->message->enabled());
    EXPECT_TRUE(w.hints->hint1->cardText->enabled()) << "a word card";
}

TEST(Hints, ACardWhosePartnersShareItsColumnIsShownAloneWithAMessage) {
    BoardWorld w;
    w.load();
    // The first three a cards and the first two b cards are locked here. Column 3 holds the whole
    // d group but was not solved by a swap, so d0 can still be drawn although it has no partner
    // elsewhere.
    w.arrange({{"a0", "a1", "a2", "b2"}, {"b0", "b1", "c0", "a3"}, {"b3", "c1", "c2", "c3"}, group('d')});
    // Free positions are 3, 6, 7, ..., 15: index 7 is position 12, card d0.
    Random::script({7, 0, 0, 0});
    w.play->UI_HintsActivate();
    // The script is dropped after each hint, so leftover draws cannot steer the next one.
    Random::clearScript();

    EXPECT_EQ(w.hints->hint1->cardText->text, "d0");
    EXPECT_FALSE(w.hints->hint2->gameObject().activeSelf());
    EXPECT_TRUE(w.hints->message->enabled());
    EXPECT_EQ(w.hints->message->text, "Its partners are already in its column.");

    Random::script({0, 0});  // b2 at position 3, then its partner b0 in column 1
    w.play->UI_HintsActivate();
    Random::clearScript();
    EXPECT_EQ(w.hints->hint2->cardText->text, "b0");
    EXPECT_TRUE(w.hints->hint2->gameObject().activeSelf()) << "the next pair shows both cards";
    EXPECT_FALSE(w.hints->message->enabled());
}

TEST(Hints, ASolvedBoardGivesNoHint) {
    BoardWorld w;
    w.load();
    w.arrangeWithSolvedColumns({group('a'), group('b'), group('c'), group('d')});
    // The panel is hidden and the label set to "3" beforehand: a hint that was given would show
    // the panel and blank the label.
    w.hints->setActive(false);
    w.hintsLabel->text = "3";
    w.play->UI_HintsActivate();
    EXPECT_FALSE(w.hints->gameObject().activeSelf());
    EXPECT_EQ(w.hintsLabel->text, "3");
}

TEST(Hints, RefillsAddToTheStoredCounterAndSaveTheProgress) {
    BoardWorld w;
    w.load();
    LogCapture log;
    w.play->UI_HintsBuy10MoreButton();
    w.play->UI_HintsBuy10MoreButton();
    w.play->UI_HintsBuy30MoreButton();
    EXPECT_EQ(w.hintsLabel->text, "50");
    EXPECT_EQ(Prefs().getInt("hintsNo"), 50);
    EXPECT_TRUE(files::fileExists(PlayerData::FilePath()));
    // The 10 refill logs the counter as it was before adding: 0 at the first press, 10 at the
    // second. The 30 refill starts from 20, so a logged "20" would come from there.
    EXPECT_EQ(log.count("0"), 1);
    EXPECT_EQ(log.count("10"), 1);
    EXPECT_EQ(log.count("20"), 0) << "the 30 refill logs nothing";

    w.play->UI_HintsBuyMoreHints(5);
    EXPECT_EQ(Prefs().getInt("hintsNo"), 55);
    w.load();
    EXPECT_EQ(w.hintsLabel->text, "55");

    // Adding 10 to INT_MAX - 3 would overflow a signed int, so the sum has to be capped before it
    // is stored.
    Prefs().setInt("hintsNo", INT_MAX - 3);
    w.play->UI_HintsBuy10MoreButton();
    EXPECT_EQ(Prefs().getInt("hintsNo"), INT_MAX) << "the counter saturates";
}
