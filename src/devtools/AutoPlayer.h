// The bot: plays levels through the real pointer events, as a player would.
//
// From the main menu it presses Play, the pack and the level buttons, then
// drags cards knowing the solution, and after each win takes the next level
// from the victory panel. It starts at the first pack's first level still to
// win; once every level is won it goes round the packs again. After `levels`
// wins it quits the game. The end-to-end tests, the soak test and a demo all
// play the game this way.
#pragma once

#include <deque>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

class ViewsControl;
class PlayControl;

class AutoPlayer : public engine::ComponentOf<AutoPlayer> {
public:
    int levels = 0;       // wins to play; then the game quits
    int won = 0;          // wins so far
    float pause = 0.15f;  // seconds between two actions, so a person can follow
    engine::Ref<ViewsControl> viewsControl;
    engine::Ref<PlayControl> playControl;

    void update() override;
    void fields(engine::FieldVisitor& v) override {
        v("levels", levels)("won", won)("pause", pause)("viewsControl", viewsControl)("playControl", playControl);
    }

    // The swap that brings the board one card closer to solved: a card of
    // the first unsolved column's group from outside that column onto a
    // place of that column that holds a stranger. Positions, or none.
    struct Move {
        int from = 0;
        int to = 0;
    };
    static std::optional<Move> NextMove(const class Level& level);

private:
    void act();
    bool busy() const;
    void tapObject(const engine::GameObject& target);
    void drag(engine::Vec2 from, engine::Vec2 to);
    void playMainMenu();
    void playPacks();
    void playLevels();
    void playBoard();
    void chooseTarget();
    static engine::Vec2 screenCentre(const engine::GameObject& object);

    std::deque<engine::PointerEvent> queued_;  // one event a frame
    float wait_ = 0;
    int targetPack_ = -1;
    int targetLevel_ = -1;
    bool victorySeen_ = false;
    bool replaying_ = false;
};
