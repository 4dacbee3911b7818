// The first board's guide: its hand shows one swap, the player makes it, a
// line explains locking, and the guide never comes back.
#include <gtest/gtest.h>

#include <functional>

#include "localization/TranstatedText.h"
#include "play/BoardWorld.h"
#include "play/FirstRunGuide.h"
#include "play/PlayRules.h"
#include "platform/store/Storage.h"
#include "puzzle/Level.h"

using namespace boardtest;

namespace {

// A BoardWorld with the first-run option on loads a board, and from then on the FirstRunGuide is
// running until something ends it. The tests end it by End, with or without a swap before it, or
// by switching its object off, and look at the hand, the line, the bottom bar and the stored flag.
// They take the swap from guideMove, which works on the Level's present state, so it has to be
// asked before a drag changes that state.
BoardOptions firstRun() {
    BoardOptions options;
    options.firstRun = true;
    return options;
}

}  // namespace

TEST(FirstRunGuide, TheHandShowsASwapThePlayerMakesItAndTheGuideIsDoneForGood) {
    BoardWorld w(firstRun());
    Level& level = w.load();
    FirstRunGuide& guide = *w.engine.findObjectOfType<FirstRunGuide>();
    ASSERT_TRUE(guide.running()) << "the first board ever shows the guide";
    EXPECT_TRUE(guide.hand->activeSelf());
    EXPECT_EQ(guide.line->key, "guide_text");

    std::optional<std::pair<int, int>> move = guideMove(level);
    ASSERT_TRUE(move);
    // The hand starts over the card to carry and moves to the card to drop it on.
    Vec2 from = BoardWorld::slot(move->first), to = BoardWorld::slot(move->second);
    // The wait ends just past one carry, so the hand is at the far end of its way. It rests beside
    // the slot's own point: for a target slot at (100, 200) it is expected near (140, 140), within
    // 2 units on each axis.
    w.wait(FirstRunGuide::kCarrySeconds + 0.05f);
    Vec2 hand = guide.hand->worldPosition().xy();
    EXPECT_LT(std::abs(hand.x - to.x - 40), 2) << "the hand is over the target card";
    EXPECT_LT(std::abs(hand.y - to.y + 60), 2);
    (void)from;

    w.drag(move->first, move->second);
    w.wait(2.0f);
    EXPECT_TRUE(guide.running());
    EXPECT_FALSE(guide.hand->activeSelf());
    EXPECT_EQ(guide.line->key, "guide_locked") << "a line explains locking";
    // The flag is already stored while the locking line still shows, so it does not depend on End
    // being called.
    EXPECT_EQ(engine::Prefs().getInt(FirstRunGuide::kShownKey), 1) << "swapping is doing it";

    guide.End();
    EXPECT_FALSE(guide.running());
    w.load();
    w.wait(1.0f);
    EXPECT_FALSE(guide.running()) << "shown once";
}

TEST(FirstRunGuide, SkipEndsItAtOnceAndForGood) {
    BoardWorld w(firstRun());
    w.load();
    FirstRunGuide& guide = *w.engine.findObjectOfType<FirstRunGuide>();
    ASSERT_TRUE(guide.running());
    // No swap was made here, so End alone has to store that the guide is done; otherwise the
    // second load would start it again.
    guide.End();
    EXPECT_FALSE(guide.running());
    EXPECT_FALSE(guide.hand->activeSelf());
    w.load();
    EXPECT_FALSE(guide.running());
}

TEST(FirstRunGuide, TheMoveCarriesAMovableCardIntoItsColumnOntoOneThatDoesNotBelong) {
    BoardWorld w(firstRun());
    Level& level = w.load();
    std::optional<std::pair<int, int>> move = guideMove(level);
    ASSERT_TRUE(move);
    auto [from, to] = *move;
    auto locked = [&](int p) { return std::count(level.LockedList.begin(), level.LockedList.end(), p) > 0; };
    // Positions run down one column after the other, so dividing by the rows gives the column:
    // with 4 rows, position 6 lies in column 1.
    const int column = to / level.rows;
    EXPECT_FALSE(locked(from));
    EXPECT_FALSE(locked(to));
    EXPECT_NE(from / level.rows, column);
    EXPECT_TRUE(level.solutionColumns[column].Contains(level.CurrentState[from]));
    EXPECT_FALSE(level.solutionColumns[column].Contains(level.CurrentState[to]));

    // With every position locked there is no card to carry, and guideMove returns an empty
    // optional instead of a pair.
    level.LockedList.clear();
    for (int p = 0; p < static_cast<int>(level.CurrentState.size()); ++p) level.LockedList.push_back(p);
    EXPECT_FALSE(guideMove(level)) << "nothing movable, no guide";
}

// The box stands where the bottom bar is: the bar steps aside while it shows
// and is back however the guide ends.
TEST(FirstRunGuide, TheBottomBarMakesWayForTheBoxAndComesBack) {
    struct Case {
        const char* how;
        std::function<void(BoardWorld&, FirstRunGuide&)> end;
    };
    const Case cases[] = {
        {"skipped", [](BoardWorld&, FirstRunGuide& guide) { guide.End(); }},
        {"the swap made, then OK",
         [](BoardWorld& w, FirstRunGuide& guide) {
             std::optional<std::pair<int, int>> move = guideMove(*w.play->currentLevel);
             // A failed ASSERT returns from this lambda only; the checks after c.end in the loop
             // still run.
             ASSERT_TRUE(move);
             w.drag(move->first, move->second);
             w.wait(0.1f);
             EXPECT_FALSE(guide.hand->activeSelf()) << "the demonstration stops at the player's swap";
             EXPECT_FALSE(guide.fromMarker->activeSelf());
             EXPECT_EQ(guide.line->key, "guide_locked");
             w.wait(1.0f);
             EXPECT_TRUE(guide.running());
             EXPECT_FALSE(guide.bottomBar->activeSelf()) << "the line about locking still shows";
             guide.End();
         }},
        {"the board left", [](BoardWorld&, FirstRunGuide& guide) { guide.gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs a world of its own, because a guide that has ended does not start again
        // in the same one.
        BoardWorld w(firstRun());
        w.load();
        FirstRunGuide& guide = *w.engine.findObjectOfType<FirstRunGuide>();
        ASSERT_TRUE(guide.running());
        ASSERT_TRUE(guide.bottomBar);
        EXPECT_FALSE(guide.bottomBar->activeSelf());
        c.end(w, guide);
        EXPECT_FALSE(guide.running());
        EXPECT_TRUE(guide.bottomBar->activeSelf());
    }
}
