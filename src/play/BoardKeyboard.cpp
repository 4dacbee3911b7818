/*
 * Turns key presses into a cursor position and a picked position on the board, then into a swap
 * through PlayControl. Each update handles the arrows first, then the pick key, and ends in
 * show(), which moves the two markers to match. placement() is the single source of where a marker
 * belongs, shared by show() and needsFrames().
 */
#include "play/BoardKeyboard.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusScope.h"
#include "play/PlayControl.h"
#include "puzzle/Level.h"
#include "widgets/UICard.h"

using engine::Key;

void BoardKeyboard::update() {
    PlayControl* play = playControl.get();
    if (!play || !play->loadedLevel || !play->currentLevel) return;
    engine::Input& input = engine::Engine::current().input();
    // Keys are ignored on these frames, but the markers are still brought up to date.
    if (engine::FocusScope::topmost() || engine::Time::frameCount() == loadedFrame_) {
        show();
        return;
    }
    if (input.getKeyDown(Key::Left)) move(-1, 0);
    if (input.getKeyDown(Key::Right)) move(1, 0);
    if (input.getKeyDown(Key::Up)) move(0, -1);
    if (input.getKeyDown(Key::Down)) move(0, 1);
    // Asked after the arrow keys because move() clears the button focus. While a button visibly
    // has focus, Enter and Space do not act on the cards.
    bool buttonFocused = engine::EventSystem::current() && engine::EventSystem::current()->focusVisible();
    if (active_ && !buttonFocused && (input.getKeyDown(Key::Enter) || input.getKeyDown(Key::Space))) press();
    show();
}

void BoardKeyboard::OnLevelLoaded() {
    picked = -1;
    loadedFrame_ = engine::Engine::exists() ? engine::Time::frameCount() : -1;
    // Position 0 remains the fallback when there is no level or every position is locked.
    position = 0;
    const PlayControl* play = playControl.get();
    if (!play || !play->currentLevel) return;
    const Level& level = *play->currentLevel;
    const auto& locked = level.LockedList;
    // With positions 0 and 1 locked, the cursor starts at 2.
    for (int p = 0; p < static_cast<int>(level.CurrentState.size()); ++p)
        if (std::find(locked.begin(), locked.end(), p) == locked.end()) {
            position = p;
            return;
        }
}

void BoardKeyboard::onDisable() {
    picked = -1;
    active_ = false;
    if (cursor) cursor->setActive(false);
    if (held) held->setActive(false);
}

void BoardKeyboard::move(int dColumn, int dRow) {
    const Level& level = *playControl->currentLevel;
    if (level.rows <= 0 || level.columns <= 0) return;
    if (!active_) {
        // The first key press shows the cursor where it is; the board's
        // buttons lose the keyboard's focus so that Enter reaches the cards.
        active_ = true;
        if (auto* events = engine::EventSystem::current()) events->setFocus(nullptr);
        return;
    }
    if (auto* events = engine::EventSystem::current()) events->setFocus(nullptr);
    // Positions run down each column in turn. With 4 rows and 3 columns, position 5 is column 1,
    // row 1; Right gives 2 * 4 + 1 = 9. Clamping stops the cursor at the edges, so Down from 7
    // stays at 7.
    int column = std::clamp(position / level.rows + dColumn, 0, level.columns - 1);
    int row = std::clamp(position % level.rows + dRow, 0, level.rows - 1);
    position = column * level.rows + row;
}

void BoardKeyboard::press() {
    PlayControl& play = *playControl;
    const Level& level = *play.currentLevel;
    if (position < 0 || position >= static_cast<int>(play.cardsList.size())) return;
    bool locked = std::find(level.LockedList.begin(), level.LockedList.end(), position) != level.LockedList.end();
    // The first press picks up and the second one swaps. The lock is tested here only for the card
    // being picked up.
    if (picked < 0) {
        if (!locked)
            picked = position;
        else if (UICard* card = play.cardsList.at(static_cast<std::size_t>(position)).get())
            CardDragSwap::RefuseLocked(*card);
        return;
    }
    if (picked != position) {
        // Local copies of the references, because a swap overwrites these very list entries.
        engine::Ref<UICard> a = play.cardsList.at(picked);
        engine::Ref<UICard> b = play.cardsList.at(position);
        play.CardSwap(a, b);  // which plays the swap's sound
    }
    // The hold ends whatever CardSwap did; pressing again on the held card just puts it down.
    picked = -1;
}

void BoardKeyboard::drop() { picked = -1; }

void BoardKeyboard::OnBoardTaken() { drop(); }

void BoardKeyboard::OnBack(bool& handled) {
    if (handled || picked < 0 || !isActiveAndEnabled()) return;
    drop();
    handled = true;
}

BoardKeyboard::Placement BoardKeyboard::placement(int at, bool visible) const {
    const PlayControl& play = *playControl;
    Placement p;
    // The range is tested before the list is indexed, so a picked value of -1 gives an invisible
    // placement.
    p.visible = visible && at >= 0 && at < static_cast<int>(play.cardsList.size()) && play.cardsList[at];
    if (!p.visible) return p;
    engine::Rect r = play.cardsList[at]->gameObject().worldRect();
    p.at = {r.x + r.w / 2, r.y + r.h / 2, 0};
    return p;
}

void BoardKeyboard::show() {
    auto place = [&](engine::GameObject* marker, int at, bool visible) {
        if (!marker) return;
        Placement p = placement(at, visible);
        marker->setActive(p.visible);
        if (p.visible) marker->setWorldPosition(p.at);
    };
    place(cursor.get(), position, active_);
    place(held.get(), picked, active_ && picked >= 0);
}

bool BoardKeyboard::needsFrames() const {
    const PlayControl* play = playControl.get();
    if (!play || !play->loadedLevel || !play->currentLevel) return false;
    // Mirrors show() without changing anything. The two calls below must pass the same arguments
    // as show() does, or a marker could count as misplaced after every update and keep asking for
    // frames.
    auto misplaced = [&](const engine::GameObject* marker, int at, bool visible) {
        if (!marker) return false;
        Placement p = placement(at, visible);
        return marker->activeSelf() != p.visible || (p.visible && !(marker->worldPosition() == p.at));
    };
    return misplaced(cursor.get(), position, active_) || misplaced(held.get(), picked, active_ && picked >= 0);
}
