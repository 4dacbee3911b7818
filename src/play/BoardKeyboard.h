// Keyboard play on the board, for players who cannot or prefer not to drag:
// the arrow keys move a visible cursor over the cards, Enter or Space picks
// up the card under it, and a second press swaps it with the card then under
// the cursor, through the same CardSwap as a drag. A locked card cannot be
// picked up. The back key with a card held only puts it down (OnBack,
// asked by the game controller before it pauses). While a panel is open over
// the board, the keys belong to the panel.
#pragma once

#include "platform/core/GameObject.h"

class PlayControl;
class UICard;

class BoardKeyboard : public engine::ComponentOf<BoardKeyboard> {
public:
    engine::Ref<PlayControl> playControl;
    // Drawn over the card under the cursor, and over the card held.
    engine::Ref<engine::GameObject> cursor;
    engine::Ref<engine::GameObject> held;

    int position = 0;  // board position under the cursor
    int picked = -1;   // board position of the held card, -1 when none

    void update() override;
    // Only while a marker is out of place.
    bool needsFrames() const override;
    void onDisable() override;
    // Puts down a held card and takes the back key; leaves it when nothing is held.
    void OnBack(bool& handled);
    // The pointer lifted a card or a swap solved the board: a held card is put down.
    void OnBoardTaken();
    // A new board: nothing is held and the cursor starts on its first card
    // that can move, not where it stood on the last board. The key that
    // loaded it (Enter on the victory panel's next level) is not taken again
    // as a pick on the new board.
    void OnLevelLoaded();
    void fields(engine::FieldVisitor& v) override {
        v("playControl", playControl)("cursor", cursor)("held", held)("position", position)("picked", picked);
    }

private:
    long long loadedFrame_ = -1;
    void move(int dColumn, int dRow);
    void press();
    void drop();
    void show();
    struct Placement {
        bool visible = false;
        engine::Vec3 at;
    };
    // Where a marker over board position `at` belongs.
    Placement placement(int at, bool visible) const;
    bool active_ = false;  // the player has used the keyboard on this board
};
