/*
 * Demonstrates one swap on the board until the player makes a swap or ends the guide.
 * OnLevelLoaded() clears earlier remains, checks the stored flag and starts the Show() routine
 * with the move guideMove() offers. Show() loops the hand from one card to the other while
 * watching swappedOnBoard, then leaves a closing text up. hideAll() is the shared cleanup.
 */
#include "play/FirstRunGuide.h"

#include "localization/TranstatedText.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Storage.h"
#include "play/PlayControl.h"
#include "play/PlayRules.h"
#include "puzzle/Level.h"
#include "widgets/UICard.h"

namespace {

// Without storage this answers true, so the guide does not run where its flag could not be kept.
bool alreadyShown() {
    return !engine::Storage::exists() ||
           (engine::Prefs().hasKey(FirstRunGuide::kShownKey) && engine::Prefs().getInt(FirstRunGuide::kShownKey) == 1);
}

void setKey(TranstatedText* label, const char* key) {
    if (!label) return;
    label->key = key;
    label->UpdateText();
}

}  // namespace

void FirstRunGuide::OnLevelLoaded() {
    // Stopped before the checks, so a guide from the previous level goes away even when no new one
    // starts.
    stopRoutine(routine_);
    hideAll();
    if (alreadyShown() || !play || !play->currentLevel || !isActiveAndEnabled()) return;
    std::optional<std::pair<int, int>> move = guideMove(*play->currentLevel);
    if (!move) return;
    routine_ = startRoutine(Show(move->first, move->second));
}

engine::Routine FirstRunGuide::Show(int from, int to) {
    PlayControl& board = *play;
    // An empty slot gives the world origin instead of a position.
    auto centre = [&board](int p) {
        UICard* card = board.cardsList.at(static_cast<std::size_t>(p)).get();
        if (!card) return engine::Vec3{};
        engine::Rect r = card->gameObject().worldRect();
        return engine::Vec3{r.x + r.w / 2, r.y + r.h / 2, 0};
    };
    // The cards land on the board first.
    co_await engine::WaitSeconds{0.6f};
    setKey(line.get(), "guide_text");
    setKey(buttonCaption.get(), "guide_skip");
    if (box) box->setActive(true);
    if (bottomBar && bottomBar->activeSelf()) {
        bottomBar->setActive(false);
        // Remembers that the guide hid the bar, so hideAll() does not reveal one that was already
        // hidden.
        barHidden_ = true;
    }
    if (fromMarker) {
        fromMarker->setActive(true);
        fromMarker->setWorldPosition(centre(from));
    }
    if (toMarker) {
        toMarker->setActive(true);
        toMarker->setWorldPosition(centre(to));
    }
    // The hand's fingertip sits a little below and right of what it carries.
    const engine::Vec3 grip{40, -60, 0};
    // Each round puts the hand back at the start and lasts for the carry plus a pause. With a
    // start centre of (100, 200), the grip places the hand at (140, 140).
    while (!board.swappedOnBoard) {
        if (hand) {
            hand->setActive(true);
            hand->setWorldPosition(centre(from) + grip);
            // The tween callbacks hold their own reference and test it, so they do not reach
            // through this component.
            engine::Ref<engine::GameObject> h = hand;
            carry_ = engine::Tweens::to([h] { return h ? h->worldPosition() : engine::Vec3{}; },
                                        [h](engine::Vec3 v) {
                                            if (h) h->setWorldPosition(v);
                                        },
                                        centre(to) + grip, kCarrySeconds)
                         .setEase(engine::Ease::InOutQuad)
                         .setLink(*hand);
        }
        // The player's swap ends the demonstration at once, not at the end of a carry.
        const double until = engine::Time::time() + kCarrySeconds + kPauseSeconds;
        while (!board.swappedOnBoard && engine::Time::time() < until) co_await engine::NextFrame{};
    }
    // Done: the player swapped. The line about locking stays until OK.
    if (engine::Storage::exists()) engine::Prefs().setInt(kShownKey, 1);
    // The swap can come in the middle of a carry, so the tween is stopped before the hand is
    // hidden.
    carry_.kill();
    if (hand) hand->setActive(false);
    if (fromMarker) fromMarker->setActive(false);
    if (toMarker) toMarker->setActive(false);
    setKey(line.get(), "guide_locked");
    setKey(buttonCaption.get(), "ok");
}

void FirstRunGuide::End() {
    // Ending the guide early also counts as having seen it.
    if (engine::Storage::exists()) engine::Prefs().setInt(kShownKey, 1);
    // The routine goes first; left running, it could show the hand again on its next round.
    stopRoutine(routine_);
    hideAll();
}

void FirstRunGuide::onDisable() { hideAll(); }

void FirstRunGuide::hideAll() {
    carry_.kill();
    for (engine::GameObject* o : {box.get(), hand.get(), fromMarker.get(), toMarker.get()})
        if (o) o->setActive(false);
    if (barHidden_ && bottomBar) bottomBar->setActive(true);
    barHidden_ = false;
}
