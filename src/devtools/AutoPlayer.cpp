/*
 * Drives the game by queueing mouse events and feeding them to the engine's input one per update.
 * With the queue empty and the pause over, update() asks busy() whether the game has come to rest,
 * then act() picks one action for the current screen. Screen points are worked out when an action
 * is queued, not when its events are sent, which is why busy() is asked first. targetPack_ and
 * targetLevel_ carry the choice made on the pack screen over to the level screen.
 */
#include "devtools/AutoPlayer.h"

#include <algorithm>
#include <cstdint>

#include "levels/LevelsLoader.h"
#include "menus/UILevelButton.h"
#include "menus/UILevelButtonManager.h"
#include "menus/UILevelPack.h"
#include "menus/UILevelPackManager.h"
#include "play/PlayControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/ScrollRect.h"
#include "puzzle/Column.h"
#include "puzzle/Level.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "social/UIReview.h"
#include "widgets/UICard.h"
#include "widgets/UIVictory.h"

using namespace engine;

namespace {
// Pointer moves of one drag; the first ones carry it past the drag threshold.
constexpr int kDragSteps = 8;
}  // namespace

// Positions run column by column: p lies in column p / rows, row p % rows. In an unsolved column
// the group's cards already there are crossed off, which leaves the cards still needed and the
// places held by strangers. With 3 rows, column 1 covers positions 3 to 5; if it wants A, B, C and
// holds A, X, C, then B is needed at place 4, and a B at position 7 gives the move 7 to 4. Locked
// places are neither source nor target. A column that offers no move passes the search on to the
// next.
std::optional<AutoPlayer::Move> AutoPlayer::NextMove(const Level& level) {
    const int rows = level.rows;
    // Only the columns the board state and the solution both hold.
    const int cells = static_cast<int>(level.CurrentState.size());
    if (rows <= 0) return std::nullopt;
    // The division relies on the rows test above. It leaves out a last column that isn't full: 10
    // cells with 4 rows give 2 columns.
    const int columns = std::min({level.columns, cells / rows, static_cast<int>(level.solutionColumns.size())});
    auto locked = [&](int p) {
        return std::find(level.LockedList.begin(), level.LockedList.end(), p) != level.LockedList.end();
    };
    for (int c = 0; c < columns; ++c) {
        if (c < static_cast<int>(level.CurrentSolved.size()) && level.CurrentSolved[c]) continue;
        std::vector<std::string> needed = level.solutionColumns.at(c).list;
        std::vector<bool> fits(rows, false);
        for (int r = 0; r < rows; ++r) {
            auto it = std::find(needed.begin(), needed.end(), level.CurrentState[c * rows + r]);
            if (it != needed.end()) {
                // One copy is crossed off per match, so a card listed twice in the group must be
                // found twice.
                needed.erase(it);
                fits[r] = true;
            }
        }
        for (int r = 0; r < rows; ++r) {
            int to = c * rows + r;
            if (fits[r] || locked(to)) continue;
            for (int from = 0; from < cells; ++from) {
                if (from / rows == c || locked(from)) continue;
                if (std::find(needed.begin(), needed.end(), level.CurrentState[from]) != needed.end())
                    return Move{from, to};
            }
        }
    }
    return std::nullopt;
}

Vec2 AutoPlayer::screenCentre(const GameObject& object) {
    Rect r = object.worldRect();
    Vec3 s = Engine::current().screen().worldToScreen({r.x + r.w / 2, r.y + r.h / 2, 0});
    return {s.x, s.y};
}

void AutoPlayer::tapObject(const GameObject& target) {
    Vec2 at = screenCentre(target);
    queued_.push_back({PointerEvent::Type::Move, PointerSource::Mouse, 0, at});
    queued_.push_back({PointerEvent::Type::Down, PointerSource::Mouse, 0, at});
    queued_.push_back({PointerEvent::Type::Up, PointerSource::Mouse, 0, at});
}

void AutoPlayer::drag(Vec2 from, Vec2 to) {
    queued_.push_back({PointerEvent::Type::Move, PointerSource::Mouse, 0, from});
    queued_.push_back({PointerEvent::Type::Down, PointerSource::Mouse, 0, from});
    // The last step has t = 1, so the pointer is on the target before the release. An 80-pixel
    // drag moves 10 at a time.
    for (int i = 1; i <= kDragSteps; ++i) {
        float t = static_cast<float>(i) / kDragSteps;
        queued_.push_back({PointerEvent::Type::Move, PointerSource::Mouse, 0, from + (to - from) * t});
    }
    queued_.push_back({PointerEvent::Type::Up, PointerSource::Mouse, 0, to});
}

void AutoPlayer::update() {
    // Queued events go out one per update, so a tap takes three updates and a drag eleven; nothing
    // new is decided until the last is out.
    if (!queued_.empty()) {
        Engine::current().input().push(queued_.front());
        queued_.pop_front();
        if (queued_.empty()) wait_ = pause;
        return;
    }
    if (wait_ > 0) {
        wait_ -= Time::deltaTime();
        return;
    }
    if (busy()) return;
    // busy() answering false also means that GameControl::me, viewsControl and playControl are
    // set; act() and the methods it calls use them without testing.
    Engine::guard("autoplay", this, [&] { act(); });
}

// Something is moving or loading that a player would wait for.
bool AutoPlayer::busy() const {
    GameControl* game = GameControl::me.get();
    if (!game || !game->levelsLoaded || !viewsControl || !playControl) return true;
    if (viewsControl->currentView != viewsControl->_lastView) return true;
    PlayControl& play = *playControl;
    if (play.lastDragged) return true;
    for (auto& card : play.cardsList)
        if (card && card->isDropping) return true;
    return false;
}

void AutoPlayer::act() {
    // The rate prompt covers every screen once it opens: a player says "later".
    UIReview* review = playControl->reviewMenu.get();
    if (review && review->gameObject().activeInHierarchy()) {
        if (GameObject* later = review->gameObject().findChild("Later")) tapObject(*later);
        return;
    }
    switch (viewsControl->currentView) {
        case GameView::MainMenu:
            playMainMenu();
            break;
        case GameView::PackSelect:
            playPacks();
            break;
        case GameView::LevelSelect:
            playLevels();
            break;
        case GameView::PlayGame:
            playBoard();
            break;
        default:
            break;
    }
}

// The first level still to win: the last unlocked level of the first pack
// that is not all open yet. Once every level is open the bot goes round the
// packs again, one after another, from the first level of each.
void AutoPlayer::chooseTarget() {
    auto& packs = GameControl::me->levelsLoader->LevelPacks;
    if (packs.empty()) return;
    if (!replaying_) {
        for (int p = 0; p < static_cast<int>(packs.size()); ++p) {
            const LevelPack& pack = packs[p];
            // A count from a hand-edited file may be anything, down to -2^31;
            // a pack with no level open has nothing to play.
            std::int64_t last = std::int64_t{pack.no_levelsUnlocked} - 1;
            // The level index counts from zero: 5 unlocked of 20 give level 4. A pack with all its
            // levels unlocked is passed over, and so is one whose count reaches past its level
            // list.
            if (last >= 0 && pack.no_levelsUnlocked < pack.no_levels &&
                last < static_cast<std::int64_t>(pack.levels.size())) {
                targetPack_ = p;
                targetLevel_ = static_cast<int>(last);
                return;
            }
        }
        replaying_ = true;
        targetPack_ = 0;
    } else {
        // Each call while replaying moves on one pack (with 3 packs: 0, 1, 2, 0), so a second call
        // for the same choice would skip one.
        targetPack_ = (targetPack_ + 1) % static_cast<int>(packs.size());
    }
    targetLevel_ = 0;
}

void AutoPlayer::playMainMenu() {
    GameObject& menu = viewsControl->ViewRoot(static_cast<int>(GameView::MainMenu));
    if (GameObject* play = menu.findChild("Play")) tapObject(*play);
}

void AutoPlayer::playPacks() {
    if (GameControl::me->levelsLoader->LevelPacks.empty()) {
        // Nothing can ever be played: say so and end the run rather than wait forever.
        Log::error("autoplay: there is no level pack to play");
        Engine::current().requestQuit();
        return;
    }
    chooseTarget();
    UILevelPackManager* manager = UILevelPackManager::instance.get();
    if (!manager || targetPack_ < 0 || targetPack_ >= static_cast<int>(manager->levelPacksUI.size())) return;
    if (UILevelPack* button = manager->levelPacksUI[targetPack_].get()) tapObject(button->gameObject());
}

void AutoPlayer::playLevels() {
    if (viewsControl->packnum != targetPack_) {
        // Another pack is shown: back to the packs to choose again.
        GameObject& screen = viewsControl->ViewRoot(static_cast<int>(GameView::LevelSelect));
        if (GameObject* back = screen.findChild("Back")) tapObject(*back);
        return;
    }
    auto* grid = Engine::current().findObjectOfType<UILevelButtonManager>();
    if (!grid || targetLevel_ >= static_cast<int>(grid->levelButtons.size())) return;
    UILevelButton* button = grid->levelButtons[targetLevel_].get();
    if (!button) return;
    // Scroll until the button is inside the scroll view's window, dragging as a finger would.
    auto* scroll = grid->gameObject().parent() ? Engine::current().findObjectOfType<ScrollRect>() : nullptr;
    if (scroll) {
        GameObject* view = scroll->viewport ? scroll->viewport.get() : &scroll->gameObject();
        Rect window = view->worldRect();
        Rect r = button->gameObject().worldRect();
        float centre = r.y + r.h / 2;
        if (r.y < window.y || r.y + r.h > window.y + window.h) {
            Vec2 mid = screenCentre(*view);
            float scale = Engine::current().screen().scale;
            // The drag covers the distance from the button's centre to the window's, in screen
            // pixels. It starts in the middle of the window, where half the height would reach the
            // edge, so it is capped at 40 percent. With a window 1000 high at scale 1 and a button
            // 1100 below the middle, step is 400; later calls drag again while the button is still
            // partly outside.
            float step = std::clamp((window.y + window.h / 2 - centre) * scale, -window.h * scale * 0.4f,
                                    window.h * scale * 0.4f);
            drag(mid, mid + Vec2{0, step});
            wait_ = 0.8f;  // let the inertia settle
            return;
        }
    }
    tapObject(button->gameObject());
}

void AutoPlayer::playBoard() {
    PlayControl& play = *playControl;
    GameObject* victory = play.victoryMenu ? &play.victoryMenu->gameObject() : nullptr;
    if (victory && victory->activeInHierarchy()) {
        // The panel can stay up over several calls, so the flag counts its win once; it is cleared
        // when a call finds the panel gone. With levels = 3, the third win quits before any button
        // is pressed.
        if (!victorySeen_) {
            victorySeen_ = true;
            ++won;
            Log::info("autoplay: won " + std::to_string(won) + " of " + std::to_string(levels));
            if (won >= levels) {
                Engine::current().requestQuit();
                return;
            }
        }
        GameObject* next = play.victoryMenu->NextLevelButton.get();
        if (next && next->activeInHierarchy()) {
            ++targetLevel_;
            tapObject(*next);
        } else if (GameObject* back = victory->findChild("Back")) {
            tapObject(*back);
        }
        return;
    }
    victorySeen_ = false;
    // A solved board whose panel isn't up yet stops here too, so no card is moved while the bot
    // waits for the panel.
    if (!play.loadedLevel || !play.currentLevel || play.hasVictory || play.currentLevel->SolvedAll) return;
    const Level& level = *play.currentLevel;
    // Positions in CurrentState index cardsList directly, so this test also keeps the at() calls
    // below within range.
    if (level.CurrentState.size() > play.cardsList.size()) {
        // The board shows only part of this level: it can never be won here.
        Log::error("autoplay: level " + std::to_string(level.id) + " has " + std::to_string(level.CurrentState.size()) +
                   " cards, more than the board's " + std::to_string(play.cardsList.size()) + "; the bot stops");
        Engine::current().requestQuit();
        return;
    }
    std::optional<Move> move = NextMove(level);
    if (!move) return;
    UICard* from = play.cardsList.at(move->from).get();
    UICard* to = play.cardsList.at(move->to).get();
    if (from && to) drag(screenCentre(from->gameObject()), screenCentre(to->gameObject()));
}
