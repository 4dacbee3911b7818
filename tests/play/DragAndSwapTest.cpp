// Dragging cards on the board with real pointer events: the drop target, the
// swap of widgets and board positions, locked cards, and solved columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/ui/FocusScope.h"
#include "play/BoardKeyboard.h"
#include "play/BoardWorld.h"

using namespace boardtest;

namespace {

// Every widget shows its board position and sits in that position's place on screen.
void expectWidgetsInStep(const BoardWorld& w) {
    const Level& level = *w.play->currentLevel;
    ASSERT_EQ(w.play->cardsList.size(), level.CurrentState.size());
    for (std::size_t i = 0; i < level.CurrentState.size(); ++i) {
        const UICard& card = *w.play->cardsList[i];
        SCOPED_TRACE("position " + std::to_string(i));
        EXPECT_EQ(card.cardText->text, level.CurrentState[i]);
        EXPECT_EQ(card.gameObject().name(), std::to_string(i));
        EXPECT_EQ(card.gameObject().parent(), w.columns[i / 4]);
        EXPECT_EQ(card.gameObject().siblingIndex(), static_cast<int>(i % 4));
        EXPECT_EQ(card.gameObject().worldPosition().xy(), BoardWorld::slot(static_cast<int>(i)));
    }
}

// One key pressed and let go, and the frame that reads it.
void pressKey(BoardWorld& w, Key k) {
    w.engine.input().push(KeyEvent{k, true});
    w.engine.input().push(KeyEvent{k, false});
    w.frame();
}

bool isLocked(const BoardWorld& w, int p) {
    const auto& locked = w.play->currentLevel->LockedList;
    return std::find(locked.begin(), locked.end(), p) != locked.end();
}

// An easy board with nothing solved: column 0 holds its three pre-locked
// cards and a stranger; positions 0, 1, 2, 4, 5 are locked.
const std::vector<Names> kEasyBoard = {
    {"a0", "a1", "a2", "b2"},
    {"b0", "b1", "c0", "d0"},
    {"a3", "c1", "c2", "d1"},
    {"b3", "c3", "d2", "d3"},
};

}  // namespace

TEST(DragAndSwap, LoadingShowsEveryBoardPositionOnItsWidget) {
    BoardWorld w;
    Level& level = w.load();
    expectWidgetsInStep(w);
    EXPECT_EQ(w.levelLabel->text, std::to_string(level.id));
    EXPECT_EQ(w.play->cardsLocked.size(), level.LockedList.size());
    EXPECT_EQ(w.play->cardsMoveable.size(), 16 - level.LockedList.size());
    for (int p = 0; p < 16; ++p) EXPECT_EQ(w.play->cardsList[p]->frame->enabled(), isLocked(w, p)) << p;
}

TEST(DragAndSwap, ReleasingOnACardSwapsTheTwoAndKeepsWidgetsInStep) {
    BoardWorld w;
    w.load();
    w.arrange(kEasyBoard);
    Names before = w.play->currentLevel->CurrentState;

    w.drag(3, 6);

    Names after = before;
    std::swap(after[3], after[6]);
    EXPECT_EQ(w.play->currentLevel->CurrentState, after);
    expectWidgetsInStep(w);
    EXPECT_FALSE(w.play->lastDragged);
    EXPECT_EQ(w.engine.findObjectsOfType<UICard>(true).size(), 18u) << "the floating card is gone";
}

// On a slow frame the last moves and the release arrive together: the card
// swaps with the one it was let go over, not with one it passed earlier.
TEST(DragAndSwap, AReleaseInTheFrameOfTheLastMovesSwapsWhereTheCardWasLetGo) {
    struct Case {
        const char* what;
        std::vector<Vec2> earlierFrames;  // pointer moves, one frame each, after the drag began
    };
    const Case cases[] = {
        {"no card was highlighted before", {}},
        {"another card was highlighted on the way", {BoardWorld::slot(7)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        w.load();
        w.arrange(kEasyBoard);
        Names expected = w.play->currentLevel->CurrentState;
        std::swap(expected[15], expected[6]);
        Vec2 start = BoardWorld::slot(15);
        w.pointer(PointerEvent::Type::Down, start);
        w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
        for (Vec2 at : c.earlierFrames) w.pointer(PointerEvent::Type::Move, at);
        for (PointerEvent::Type type : {PointerEvent::Type::Move, PointerEvent::Type::Up}) {
            PointerEvent e;
            e.type = type;
            e.position = w.px(BoardWorld::slot(6));
            w.engine.input().push(e);
        }
        w.frame();
        EXPECT_EQ(w.play->currentLevel->CurrentState, expected);
        expectWidgetsInStep(w);
    }
}

TEST(DragAndSwap, DuringADragTheGridKeepsAnEmptyPlaceAndTheTargetIsGreen) {
    BoardWorld w;
    w.load();
    w.arrange(kEasyBoard);
    Vec2 start = BoardWorld::slot(3);
    w.pointer(PointerEvent::Type::Down, start);
    w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
    w.pointer(PointerEvent::Type::Move, BoardWorld::slot(7) + Vec2{10, 0});

    ASSERT_TRUE(w.play->lastDragged);
    UICard& floating = *w.play->lastDragged;
    UICard& gridCopy = *w.play->lastSelected;
    EXPECT_EQ(floating.gameObject().name(), "Clone!");
    EXPECT_EQ(floating.gameObject().parent(), w.play->cloneParent.get());
    EXPECT_EQ(w.play->cardsList[3].get(), &gridCopy);
    EXPECT_FALSE(gridCopy.picture->gameObject().activeSelf());
    EXPECT_FALSE(gridCopy.cardText->gameObject().activeSelf());
    EXPECT_EQ(floating.cardText->color, w.play->colorUICardDragged);
    EXPECT_EQ(w.play->lastClosest, w.play->cardsList[7]);
    EXPECT_EQ(w.play->cardsList[7]->cardText->color, w.play->colorUICardSwitch);
    // The drag began 40 units right of the card's centre; the card stays that far left of the pointer.
    Vec2 pointerAt = BoardWorld::slot(7) + Vec2{10, 0};
    Vec2 expected = pointerAt - Vec2{40, 0};
    EXPECT_EQ(floating.gameObject().worldPosition().xy(), expected);

    w.pointer(PointerEvent::Type::Up, BoardWorld::slot(7) + Vec2{10, 0});
    EXPECT_EQ(w.play->cardsList[7]->cardText->text, "b2");
    for (const Ref<UICard>& card : w.play->cardsList) EXPECT_EQ(card->cardText->color, w.play->colorUICardNormal);
}

TEST(DragAndSwap, ADragOnALockedCardIsCancelledAndNothingMoves) {
    BoardWorld w;
    w.load();
    w.arrange(kEasyBoard);
    Names before = w.play->currentLevel->CurrentState;
    ASSERT_TRUE(isLocked(w, 0));

    Vec2 start = BoardWorld::slot(0);
    w.pointer(PointerEvent::Type::Down, start);
    w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
    EXPECT_FALSE(w.play->lastDragged) << "cancelled on the drag's first frame";
    w.pointer(PointerEvent::Type::Move, BoardWorld::slot(7));
    w.pointer(PointerEvent::Type::Up, BoardWorld::slot(7));
    EXPECT_NE(w.play->cardsList[0]->gameObject().worldPosition().x, BoardWorld::slot(0).x)
        << "the locked card shakes: it will not move";

    w.wait(UICard::kNudgeSeconds + 0.1f);
    EXPECT_EQ(w.play->currentLevel->CurrentState, before);
    expectWidgetsInStep(w);
    EXPECT_TRUE(w.play->cardsList[0]->picture->gameObject().activeSelf()) << "the grid copy is shown again";
    EXPECT_EQ(w.engine.findObjectsOfType<UICard>(true).size(), 18u);
}

// A card let go within half a card of a movable card swaps with the nearest
// such card; let go anywhere else, it goes back and nothing swaps.
TEST(DragAndSwap, TheDropTargetIsTheNearestMovableCardWithinHalfACard) {
    struct Case {
        const char* what;
        int from;
        Vec2 releaseAt;
        int expectedTarget;  // -1: nothing swaps
    };
    Vec2 between6and7 = (BoardWorld::slot(6) + BoardWorld::slot(7)) * 0.5f;
    Vec2 overLocked5 = BoardWorld::slot(5) + Vec2{0, 10};
    const float card = BoardWorld::slot(4).x - BoardWorld::slot(0).x;  // a card and a gap
    const Case cases[] = {
        {"a tie goes to the earlier board position", 15, between6and7, 6},
        {"just outside a card, within half a card", 15, BoardWorld::slot(7) + Vec2{0, -0.8f * card}, 7},
        {"far away from every card", 3, {1060, 1900}, -1},
        {"well below the board", 15, BoardWorld::slot(7) + Vec2{0, -1.3f * card}, -1},
        {"over a locked card", 15, overLocked5, -1},
        {"over its own place", 6, BoardWorld::slot(6), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        w.load();
        w.arrange(kEasyBoard);
        Names expected = w.play->currentLevel->CurrentState;
        if (c.expectedTarget >= 0) std::swap(expected[c.from], expected[c.expectedTarget]);
        w.drag(c.from, c.releaseAt);
        EXPECT_EQ(w.play->currentLevel->CurrentState, expected);
        EXPECT_EQ(w.play->swappedOnBoard, c.expectedTarget >= 0) << "a drop that goes back is no move";
        expectWidgetsInStep(w);
    }
}

TEST(DragAndSwap, ASolvingSwapLocksTheColumnAndShowsItsBannerOnce) {
    BoardWorld w;
    w.load();
    w.arrange(kEasyBoard);

    w.drag(3, 8);  // a3 into column 0

    Level& level = *w.play->currentLevel;
    ASSERT_TRUE(level.CurrentSolved[0]);
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(isLocked(w, p)) << p;
        EXPECT_TRUE(w.play->cardsList[p]->frame->enabled()) << p;
        EXPECT_TRUE(w.play->cardsList[p]->check->enabled()) << p;
        EXPECT_NE(std::find(w.play->cardsLocked.begin(), w.play->cardsLocked.end(), w.play->cardsList[p]),
                  w.play->cardsLocked.end());
        EXPECT_EQ(std::find(w.play->cardsMoveable.begin(), w.play->cardsMoveable.end(), w.play->cardsList[p]),
                  w.play->cardsMoveable.end());
    }
    UIColumnComplete& banner = *w.play->ColumnComplete[0];
    EXPECT_TRUE(banner.graphics->activeSelf());
    std::string praise = banner.completedText->text;
    EXPECT_NE(std::find(UIColumnComplete::messages.begin(), UIColumnComplete::messages.end(), praise),
              UIColumnComplete::messages.end());
    EXPECT_FALSE(w.play->ColumnComplete[1]->graphics->activeSelf());

    // A later swap elsewhere re-reports column 0 solved: its banner goes on as it was.
    w.drag(15, 14);
    EXPECT_EQ(banner.completedText->text, praise);

    // A card of the solved column cannot be dragged any more, and is never a target.
    Names before = level.CurrentState;
    w.drag(3, 7);
    EXPECT_EQ(level.CurrentState, before);
    w.drag(7, 3);
    EXPECT_NE(level.CurrentState[3], before[7]);
    EXPECT_EQ(level.CurrentState[3], "a3");
}

TEST(DragAndSwap, AHintCancelsADragInProgress) {
    BoardWorld w;
    w.load();
    w.arrange(kEasyBoard);
    Names before = w.play->currentLevel->CurrentState;
    Vec2 start = BoardWorld::slot(3);
    w.pointer(PointerEvent::Type::Down, start);
    w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
    ASSERT_TRUE(w.play->lastDragged);

    w.play->UI_HintsActivate();
    w.frame();
    w.pointer(PointerEvent::Type::Up, BoardWorld::slot(7));

    EXPECT_FALSE(w.play->lastDragged);
    EXPECT_EQ(w.play->currentLevel->CurrentState, before);
    expectWidgetsInStep(w);
}

// However a drag ends, the board is left as a still, playable board: the grid
// copy shows again, nothing floats, no drag is on, no card stays green, the
// controller asks for no frames, and a swap happens only when the player let
// go over a card. Each case lifts card 3 and holds it over card 6 first.
TEST(DragAndSwap, EveryWayADragEndsLeavesAConsistentBoard) {
    struct Case {
        const char* what;
        std::function<void(BoardWorld&)> midDrag;
        Vec2 releaseAt;
        bool swaps;
        bool dealsAgain = false;
        bool pauses = false;
        PointerSource source = PointerSource::Mouse;
    };
    const Vec2 overSix = BoardWorld::slot(6) + Vec2{10, 0};
    const Vec2 offScreen{-400, -400};
    auto key = [](BoardWorld& w, Key k) {
        w.engine.input().push(KeyEvent{k, true});
        w.frame();
        w.engine.input().push(KeyEvent{k, false});
        w.frame();
    };
    const Case cases[] = {
        {"let go over the green card", [](BoardWorld&) {}, overSix, true},
        {"let go over its own place", [](BoardWorld& w) { w.pointer(PointerEvent::Type::Move, BoardWorld::slot(3)); },
         BoardWorld::slot(3), false},
        {"let go outside the window", [&](BoardWorld& w) { w.pointer(PointerEvent::Type::Move, offScreen); }, offScreen,
         false},
        // A press taken away is no drop, wherever the card was held.
        {"the pointer cancelled", [&](BoardWorld& w) { w.pointer(PointerEvent::Type::Cancel, overSix); }, overSix,
         false},
        {"the window lost its focus",
         [&](BoardWorld& w) {
             w.engine.input().push(PointerEvent{PointerEvent::Type::Cancel, PointerSource::Mouse, 0, w.px(overSix)});
             w.engine.input().push(WindowEvent{WindowEvent::Type::FocusLost});
             w.frame();
         },
         overSix, false, false, true},
        {"the touch cancelled",
         [&](BoardWorld& w) { w.pointer(PointerEvent::Type::Cancel, overSix, 0, PointerSource::Touch); }, overSix,
         false, false, false, PointerSource::Touch},
        {"the touch let go over the green card", [](BoardWorld&) {}, overSix, true, false, false, PointerSource::Touch},
        {"the floating card destroyed", [](BoardWorld& w) { w.play->lastDragged->gameObject().destroy(); }, overSix,
         false},
        {"the floating card hidden", [](BoardWorld& w) { w.play->lastDragged->gameObject().setActive(false); }, overSix,
         false},
        {"the board hidden and shown again",
         [](BoardWorld& w) {
             w.board->setActive(false);
             w.frame();
             w.board->setActive(true);
         },
         overSix, false},
        {"the back key", [&](BoardWorld& w) { key(w, Key::Escape); }, overSix, false},
        {"the level restarted", [](BoardWorld& w) { w.play->UI_ReloadLevel(); }, overSix, false, true},
        {"the board left and opened again",
         [](BoardWorld& w) {
             w.play->BackToLevelSelect();
             w.frame();
             w.views->SwitchView(GameView::PlayGame);
             w.load();
         },
         overSix, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        w.load();
        w.arrange(kEasyBoard);
        Names expected = w.play->currentLevel->CurrentState;
        if (c.swaps) std::swap(expected[3], expected[6]);
        Vec2 start = BoardWorld::slot(3);
        w.pointer(PointerEvent::Type::Down, start, 0, c.source);
        w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0}, 0, c.source);
        w.pointer(PointerEvent::Type::Move, overSix, 0, c.source);
        ASSERT_EQ(w.play->lastClosest, w.play->cardsList[6]);

        c.midDrag(w);
        w.pointer(PointerEvent::Type::Up, c.releaseAt, 0, c.source);
        w.wait(1.1f);  // past a new deal's drop-in

        EXPECT_FALSE(w.play->lastDragged);
        EXPECT_FALSE(w.play->dragInProgress());
        EXPECT_EQ(w.play->cloneParent->childCount(), 0) << "nothing floats";
        EXPECT_EQ(w.engine.findObjectsOfType<UICard>(true).size(), 18u);
        for (const Ref<UICard>& card : w.play->cardsList) {
            SCOPED_TRACE(card->gameObject().name());
            EXPECT_TRUE(card->cardText->gameObject().activeSelf()) << "no place left empty";
            EXPECT_TRUE(card->picture->gameObject().activeSelf());
            EXPECT_EQ(card->cardText->color, w.play->colorUICardNormal);
        }
        EXPECT_EQ(w.pauseScreen->activeSelf(), c.pauses);
        EXPECT_EQ(w.play->swappedOnBoard, c.swaps);
        if (!c.dealsAgain) {
            EXPECT_EQ(w.play->currentLevel->CurrentState, expected);
        }
        expectWidgetsInStep(w);
        EXPECT_EQ(w.engine.nextWakeIn(), Engine::kForever) << "a still board wakes nothing";

        // The next drag works as on a fresh board.
        w.pauseScreen->setActive(false);
        w.frame();
        w.arrange(kEasyBoard);
        Names next = w.play->currentLevel->CurrentState;
        std::swap(next[15], next[14]);
        w.drag(15, 14);
        EXPECT_EQ(w.play->currentLevel->CurrentState, next);
    }
}

// The end of a drag may be reported between frames (the card destroyed by
// whatever runs after the board's frame): the board then asks for a frame to
// act on it, and goes still once it has.
TEST(DragAndSwap, AnEndReportedBetweenFramesWakesTheBoard) {
    for (bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "destroyed");
        BoardWorld w;
        w.load();
        w.arrange(kEasyBoard);
        Names expected = w.play->currentLevel->CurrentState;
        if (letGo) std::swap(expected[3], expected[6]);
        Vec2 start = BoardWorld::slot(3);
        w.pointer(PointerEvent::Type::Down, start);
        w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
        w.pointer(PointerEvent::Type::Move, BoardWorld::slot(6));
        w.frame();
        EXPECT_EQ(w.engine.nextWakeIn(), Engine::kForever) << "a card held still asks for nothing";

        UICard& floating = *w.play->lastDragged;
        if (letGo)
            floating.DragEnd();
        else
            floating.gameObject().destroy();
        EXPECT_TRUE(w.play->needsFrames());
        w.frame();
        EXPECT_FALSE(w.play->needsFrames());
        EXPECT_EQ(w.play->currentLevel->CurrentState, expected);
        w.frame();  // the engine's own tidying after the frame that acted
        EXPECT_EQ(w.engine.nextWakeIn(), Engine::kForever);
        EXPECT_TRUE(w.play->cardsList[3]->cardText->gameObject().activeSelf());
    }
}

// The back key first puts down a card held, by the keyboard or the pointer,
// and only pauses the game when nothing is held.
TEST(DragAndSwap, TheBackKeyPutsDownAHeldCardBeforeItPauses) {
    enum class Held { nothing, byKeyboard, byPointer };
    for (Held held : {Held::nothing, Held::byKeyboard, Held::byPointer}) {
        SCOPED_TRACE(static_cast<int>(held));
        BoardWorld w;
        w.load();
        w.arrange(kEasyBoard);
        Names before = w.play->currentLevel->CurrentState;
        auto key = [&w](Key k) { pressKey(w, k); };
        BoardKeyboard& keyboard = *w.board->getComponent<BoardKeyboard>();
        if (held == Held::byKeyboard) {
            for (int i = 0; i < 4; ++i) key(Key::Down);  // the first shows the cursor; then down to position 3
            key(Key::Enter);
            ASSERT_EQ(keyboard.picked, 3);
        } else if (held == Held::byPointer) {
            Vec2 start = BoardWorld::slot(3);
            w.pointer(PointerEvent::Type::Down, start);
            w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
            ASSERT_TRUE(w.play->dragInProgress());
        }

        key(Key::Escape);
        w.pointer(PointerEvent::Type::Up, BoardWorld::slot(6));

        EXPECT_EQ(w.pauseScreen->activeSelf(), held == Held::nothing);
        EXPECT_EQ(keyboard.picked, -1);
        EXPECT_FALSE(w.play->dragInProgress());
        EXPECT_EQ(w.play->currentLevel->CurrentState, before);
    }
}

// A screen or panel opened over the board while a card is held (the pause
// tapped by a second finger) puts the card back: the release that follows,
// out of the player's sight, swaps nothing.
TEST(DragAndSwap, AnOverlayOpenedMidDragPutsTheCardBack) {
    struct Case {
        const char* what;
        std::function<void(BoardWorld&)> open;
        std::function<GameObject&(BoardWorld&)> shown;
    };
    const Case cases[] = {
        {"the pause tapped by a second finger",
         [](BoardWorld& w) {
             // The scene's pause screen holds the keyboard; the world's is bare.
             w.pauseScreen->addComponent<FocusScope>();
             Rect r = w.boardButton("Back").gameObject().worldRect();
             Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
             w.pointer(PointerEvent::Type::Down, centre, 1, PointerSource::Touch);
             w.pointer(PointerEvent::Type::Up, centre, 1, PointerSource::Touch);
         },
         [](BoardWorld& w) -> GameObject& { return *w.pauseScreen; }},
        {"the hint panel opened",
         [](BoardWorld& w) {
             w.hints->gameObject().setActive(true);
             w.frame();
         },
         [](BoardWorld& w) -> GameObject& { return w.hints->gameObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        w.load();
        w.arrange(kEasyBoard);
        Names before = w.play->currentLevel->CurrentState;
        const Vec2 start = BoardWorld::slot(3), overSix = BoardWorld::slot(6) + Vec2{10, 0};
        w.pointer(PointerEvent::Type::Down, start, 0, PointerSource::Touch);
        w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0}, 0, PointerSource::Touch);
        w.pointer(PointerEvent::Type::Move, overSix, 0, PointerSource::Touch);
        ASSERT_TRUE(w.play->dragInProgress());

        c.open(w);
        ASSERT_TRUE(c.shown(w).activeInHierarchy());
        EXPECT_FALSE(w.play->dragInProgress()) << "put back as the overlay opens";
        EXPECT_EQ(w.play->cloneParent->childCount(), 0);
        w.pointer(PointerEvent::Type::Up, overSix, 0, PointerSource::Touch);
        w.frame();
        EXPECT_EQ(w.play->currentLevel->CurrentState, before);
        EXPECT_FALSE(w.play->swappedOnBoard);
        for (const Ref<UICard>& card : w.play->cardsList) {
            EXPECT_TRUE(card->cardText->gameObject().activeSelf()) << "no place left empty";
            EXPECT_EQ(card->cardText->color, w.play->colorUICardNormal);
        }
        EXPECT_EQ(w.engine.nextWakeIn(), Engine::kForever) << "a still board wakes nothing";
    }
}

// A new board does not inherit the keyboard's cursor or held card from the
// last one: the cursor starts on the first card that can move.
TEST(DragAndSwap, ANewBoardStartsTheKeyboardOnItsFirstMovableCard) {
    BoardWorld w;
    w.load();
    auto key = [&w](Key k) { pressKey(w, k); };
    BoardKeyboard& keyboard = *w.board->getComponent<BoardKeyboard>();
    // The first key shows the cursor; then to the last place, which is free, and pick its card up.
    for (Key k : {Key::Right, Key::Right, Key::Right, Key::Right, Key::Down, Key::Down, Key::Down, Key::Enter}) key(k);
    ASSERT_EQ(keyboard.position, 15);
    ASSERT_FALSE(isLocked(w, 15));
    ASSERT_EQ(keyboard.picked, 15);

    const Level& next = w.load(0, 1);
    int firstMovable = 0;
    while (isLocked(w, firstMovable)) ++firstMovable;
    ASSERT_LT(firstMovable, static_cast<int>(next.CurrentState.size()));
    EXPECT_EQ(keyboard.position, firstMovable);
    EXPECT_EQ(keyboard.picked, -1);

    // Enter on the victory panel's next level loads the next board and picks nothing up on it.
    key(Key::Right);
    w.winWithLastSwap();
    w.wait(2.6f);
    ASSERT_TRUE(w.victory->gameObject().activeSelf());
    key(Key::Enter);
    EXPECT_EQ(w.views->levelnum, 2);
    EXPECT_EQ(keyboard.picked, -1);
}

// A card the keyboard holds is put down the moment the pointer lifts another
// card or a swap solves the board; the held marker then goes and the board
// asks for no more frames.
TEST(DragAndSwap, TheKeyboardPutsDownItsCardWhenThePointerOrAWinTakesTheBoard) {
    struct Case {
        const char* what;
        std::vector<Names> board;
        std::function<void(BoardWorld&)> takeOver;
    };
    const Case cases[] = {
        {"the pointer lifts a card", kEasyBoard,
         [](BoardWorld& w) {
             Vec2 start = BoardWorld::slot(6);
             w.pointer(PointerEvent::Type::Down, start);
             w.pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
             ASSERT_TRUE(w.play->dragInProgress());
         }},
        // As a hint's swap would, between the keyboard's frames.
        {"a swap solves the board",
         {group('a'), group('b'), {"c0", "c1", "c2", "d3"}, {"d0", "d1", "d2", "c3"}},
         [](BoardWorld& w) {
             w.play->CardSwap(w.play->cardsList[11], w.play->cardsList[15]);
             ASSERT_TRUE(w.play->currentLevel->SolvedAll);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        w.load();
        w.arrangeWithSolvedColumns(c.board);
        BoardKeyboard& keyboard = *w.board->getComponent<BoardKeyboard>();
        // The first key shows the cursor; then to position 10, free on both boards.
        for (Key k : {Key::Down, Key::Right, Key::Right, Key::Up, Key::Enter}) pressKey(w, k);
        ASSERT_EQ(keyboard.picked, 10);
        ASSERT_TRUE(keyboard.held->activeSelf());

        c.takeOver(w);
        EXPECT_EQ(keyboard.picked, -1);
        w.frame();
        EXPECT_FALSE(keyboard.held->activeSelf());
        EXPECT_FALSE(keyboard.needsFrames());
    }
}
