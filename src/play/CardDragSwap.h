// Dragging a card over the board and swapping it with the card it is let go
// over.
//
// While a drag is on, the card under the pointer floats above the grid
// (`lastDragged`) and a copy holds its place (`lastSelected`); the movable
// card nearest to the floating one is highlighted (`lastClosest`). The
// floating card reports how its drag ended; the next HandleDrag acts on the
// report: let go, the two swap places in the level and on screen; lost
// (hidden or destroyed while held), the drag is released and nothing swaps.
//
// Promises:
// - A locked card is never dragged (the drag is cancelled on its first
//   frame, with a nudge and a soft "no") and never a drop target; on a tie the earlier card in board order
//   is the target.
// - Only a card within kDropReach of a card's width of the floating card's
//   centre is a target: let go over its own place or away from the cards, the
//   card goes back and nothing swaps.
// - Widget i of the board's list shows position i of the level after every
//   swap; a card that is not on the board has no place to swap.
// - However a drag ends, the frame that acts on it leaves the grid whole (the
//   copy shown, nothing floating, no card highlighted); afterwards the drag
//   asks for no frames.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Level;
class UICard;

using CardList = std::vector<engine::Ref<UICard>>;

// The board's widgets: widget i shows board position i.
struct BoardCards {
    CardList cardsList;
    CardList cardsMoveable;
    // In lock-list order.
    CardList cardsLocked;
};

// How the floating card's drag ended, as the card reported it.
enum class CardDrop { none, letGo, lost };

// A drag in progress, apart from the level under it.
struct CardDragState {
    engine::Ref<UICard> lastClosest;
    // The floating card; a drag is in progress while it is alive.
    engine::Ref<UICard> lastDragged;
    // The copy holding the dragged card's place in the grid.
    engine::Ref<UICard> lastSelected;
    // Reported by the floating card, handled (and cleared) by the next HandleDrag.
    CardDrop dropped = CardDrop::none;
    engine::Color colorUICardSwitch{0, 1, 0, 1};
    engine::Color colorUICardNormal{1, 1, 1, 1};
    engine::Color colorUICardDragged{1, 1, 1, 0.5f};
};

// The drag's moves, over a drag state and the board's widgets lent to it.
class CardDragSwap {
public:
    // How far from a card, in card widths, a card let go still lands on it.
    static constexpr float kDropReach = 0.5f;

    CardDragSwap(CardDragState& drag, BoardCards& board) : drag_(drag), board_(board) {}

    // Once a frame: follows the floating card, or acts on the end of its
    // drag. Answers whether a swap changed the level.
    bool HandleDrag(Level* level);
    // Ends a drag without a swap.
    void ReleaseDrag();
    // The floating card's drag has begun, or has ended as `how` says; a
    // report from a card that is not the floating one, or a second report,
    // is ignored.
    void PickedUp(UICard& floating, UICard& placeHolder);
    void Report(UICard& floating, CardDrop how);
    // A locked card grabbed, by pointer or key: a nudge and a soft "no".
    static void RefuseLocked(UICard& card);
    bool CardSwap(const engine::Ref<UICard>& card1, const engine::Ref<UICard>& card2, Level* level);
    void showClosest(const engine::Ref<UICard>& card);
    engine::Ref<UICard> getNearest(const engine::Ref<UICard>& card) const { return nearest(drag_, board_, card); }
    // The movable card nearest to `card`, other than the one holding the drag's place.
    static engine::Ref<UICard> nearest(const CardDragState& drag, const BoardCards& board,
                                       const engine::Ref<UICard>& card);
    // A widget taking another's place in the lists (a picked-up card's copy).
    void ReplaceCardReference(const engine::Ref<UICard>& oldCard, const engine::Ref<UICard>& newCard);
    void ReplaceCardReferenceInAll(const engine::Ref<UICard>& oldCard, const engine::Ref<UICard>& newCard);

private:
    CardDragState& drag_;
    BoardCards& board_;
};
