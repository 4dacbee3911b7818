/*
 * Compares the shown screen, the victory panel and the board with the copies kept from the last
 * update, and logs what a test script has to know. update stores the new values and marks a board
 * report as pending when it sees a deal; reportBoard then retries on later updates until the cards
 * have settled. needsFrames repeats the comparisons without storing anything, so a watched value
 * added to one of the two must be added to the other as well.
 */
#include "devtools/GameWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "play/PlayControl.h"
#include "puzzle/Level.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "widgets/UICard.h"
#include "widgets/UIVictory.h"

using namespace engine;

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    // Unsigned, because with a signed char the bytes of UTF-8 text would be negative and fall
    // under the control character test.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Joins what `each` returns into a JSON array. The results must already be valid JSON text, since
// nothing is quoted here; an empty list gives [].
template <class T, class F>
std::string list(const std::vector<T>& items, F&& each) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + each(items[i]);
    return out + "]";
}

std::string names(const std::vector<std::string>& items) { return list(items, quoted); }

std::string number(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

}  // namespace

bool GameWatch::needsFrames() const {
    if (boardPending_) return true;
    if (const ViewsControl* views = viewsControl.get(); views && static_cast<int>(views->_lastView) != lastView_)
        return true;
    const PlayControl* play = playControl.get();
    if (!play) return false;
    bool victory = play->victoryMenu && play->victoryMenu->gameObject().activeInHierarchy();
    if (victory != victoryShown_) return true;
    const Level* level = play->loadedLevel ? play->currentLevel : nullptr;
    if (level != watchedLevel_ || (level != nullptr) != watchedLoaded_) return true;
    // A plain swap also asks for a frame: it writes nothing, but update must refresh its copy of
    // the board.
    return level && (level->CurrentState != watchedState_ || level->LockedList != watchedLocks_);
}

void GameWatch::update() {
    if (ViewsControl* views = viewsControl.get()) {
        int shown = static_cast<int>(views->_lastView);
        if (shown != lastView_) {
            lastView_ = shown;
            std::string name =
                shown >= 0 && shown < kGameViewCount ? std::string(kGameViewNames[shown]) : std::to_string(shown);
            Log::info("dev: view " + name);
        }
    }
    PlayControl* play = playControl.get();
    if (!play) return;
    bool victory = play->victoryMenu && play->victoryMenu->gameObject().activeInHierarchy();
    if (victory && !victoryShown_) Log::info("dev: victory panel");
    victoryShown_ = victory;

    // A deal is a new level, or the same level whose board changed by more
    // than one swap, or lost a lock (locks only ever go at a deal).
    const Level* level = play->loadedLevel ? play->currentLevel : nullptr;
    if (level) {
        bool dealt = !watchedLoaded_ || level != watchedLevel_;
        if (!dealt && level->CurrentState != watchedState_) {
            // Counts the positions whose card differs. From A B C D to B A C D two differ, which
            // is a swap; to B C A D three differ, which is a deal. Boards of unequal size get 3,
            // so that they never pass for a swap.
            int changed = 0;
            if (level->CurrentState.size() != watchedState_.size())
                changed = 3;
            else
                for (std::size_t i = 0; i < watchedState_.size(); ++i)
                    changed += level->CurrentState[i] != watchedState_[i];
            dealt = changed != 2;
        }
        for (int lock : watchedLocks_)
            if (!dealt &&
                std::find(level->LockedList.begin(), level->LockedList.end(), lock) == level->LockedList.end())
                dealt = true;
        if (dealt) {
            // A further deal during the wait starts the frame count again.
            boardPending_ = true;
            pendingFrames_ = 0;
        }
        watchedState_ = level->CurrentState;
        watchedLocks_ = level->LockedList;
    } else {
        // Without a level the pending report is dropped, which keeps reportBoard from following an
        // empty currentLevel.
        boardPending_ = false;
    }
    // The pointer is kept for comparison and never followed, so it may outlive its level.
    watchedLevel_ = level;
    watchedLoaded_ = level != nullptr;
    // The update that sees the deal counts to 1 and reports nothing; the next one is the earliest
    // that can.
    if (boardPending_ && ++pendingFrames_ > 1) reportBoard();
}

// Written once the cards have been laid out and have dropped into place, so
// that a script can drag them at once.
void GameWatch::reportBoard() {
    // Both pointers are followed unchecked: update calls this with a play control and a loaded
    // level at hand.
    PlayControl& play = *playControl;
    const Level& level = *play.currentLevel;
    std::size_t count = std::min(level.CurrentState.size(), play.cardsList.size());
    const Screen& screen = Engine::current().screen();
    std::vector<Vec2> centres;
    for (std::size_t i = 0; i < count; ++i) {
        UICard* card = play.cardsList[i].get();
        // Leaving here keeps boardPending_ set, so the whole board is measured again at the next
        // update.
        if (!card || card->isDropping || !card->gameObject().activeInHierarchy()) return;
        Rect r = card->gameObject().worldRect();
        Vec3 p = screen.worldToScreen({r.x + r.w / 2, r.y + r.h / 2, 0});
        // Flips y to count from the top: in a window 600 high, a y of 450 becomes 150.
        centres.push_back({p.x, static_cast<float>(screen.height) - p.y});
    }
    boardPending_ = false;
    int pack = viewsControl ? viewsControl->packnum : -1;
    int position = viewsControl ? viewsControl->levelnum : -1;
    Log::info("dev: board " + BoardJson(level, pack, position, centres));
}

std::string GameWatch::BoardJson(const Level& level, int pack, int levelPosition, const std::vector<Vec2>& screen) {
    std::string out = "{\"pack\":" + std::to_string(pack) + ",\"level\":" + std::to_string(levelPosition);
    out += ",\"id\":" + std::to_string(level.id) + ",\"rows\":" + std::to_string(level.rows);
    out += ",\"columns\":" + std::to_string(level.columns);
    out += ",\"difficulty\":" + std::to_string(static_cast<int>(level.difficulty));
    out += ",\"CurrentState\":" + names(level.CurrentState);
    out += ",\"LockedList\":" + list(level.LockedList, [](int p) { return std::to_string(p); });
    out += ",\"groups\":" + list(level.solutionColumns, [](const Column& c) { return names(c.list); });
    out += ",\"screen\":" + list(screen, [](Vec2 p) { return "[" + number(p.x) + "," + number(p.y) + "]"; });
    return out + "}";
}
