// The game watch of `kindred --dev`: writes what a test script needs to play
// a level, so that scripts need no knowledge of the board:
//   "dev: view NAME"       when the screen switcher shows another screen;
//   "dev: victory panel"   when the victory panel opens;
//   "dev: board {json}"    once per level dealt, when its cards have settled:
//     pack, level (positions), id, rows, columns, difficulty, CurrentState,
//     LockedList, groups (the solution, one list of card names per board
//     column) and screen (each board position's card centre in window
//     pixels from the top-left corner).
// A deal is a new level, or the same level whose board changed by more than
// one swap or lost a lock; a swap writes nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Level;
class PlayControl;
class ViewsControl;

class GameWatch : public engine::ComponentOf<GameWatch> {
public:
    engine::Ref<ViewsControl> viewsControl;
    engine::Ref<PlayControl> playControl;

    void update() override;
    // Only while what it watches differs from what it last wrote.
    bool needsFrames() const override;
    void fields(engine::FieldVisitor& v) override { v("viewsControl", viewsControl)("playControl", playControl); }

    // The one-line JSON text of "dev: board".
    static std::string BoardJson(const Level& level, int pack, int levelPosition,
                                 const std::vector<engine::Vec2>& screen);

private:
    void reportBoard();

    int lastView_ = -1;
    bool victoryShown_ = false;
    const Level* watchedLevel_ = nullptr;
    bool watchedLoaded_ = false;
    std::vector<std::string> watchedState_;
    std::vector<int> watchedLocks_;
    bool boardPending_ = false;
    int pendingFrames_ = 0;
};
