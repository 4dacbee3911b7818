// The first board ever teaches the swap: the help animation's hand carries
// one given card onto another, again and again, until the player makes a
// swap; then a line explains locking until OK. Skip ends it at any time.
// Once the player swapped or skipped it never shows again ("GuideShown" =
// 1); a guide left before either (the board left) shows on the next board.
//
// While the guide shows, its box takes the bottom bar's place (the bar is
// hidden and comes back with the guide's end), and the board takes every
// drag. The hand moves by engine tweens, so the main loop wakes for it.
#pragma once

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class PlayControl;
class TranstatedText;

class FirstRunGuide : public engine::ComponentOf<FirstRunGuide> {
public:
    static constexpr const char* kShownKey = "GuideShown";
    static constexpr float kCarrySeconds = 0.9f;
    static constexpr float kPauseSeconds = 0.7f;

    engine::Ref<PlayControl> play;
    // The box with the line and the skip / OK button.
    engine::Ref<engine::GameObject> box;
    engine::Ref<TranstatedText> line;
    engine::Ref<TranstatedText> buttonCaption;
    engine::Ref<engine::GameObject> hand;
    // Rings under the card to carry and the card to drop it on.
    engine::Ref<engine::GameObject> fromMarker;
    engine::Ref<engine::GameObject> toMarker;
    // The board's bottom bar, which the box stands in for.
    engine::Ref<engine::GameObject> bottomBar;

    // Called when a board is dealt: starts the guide on the first board ever.
    void OnLevelLoaded();
    // The box's button: Skip while the hand shows, OK after the swap.
    void End();
    bool running() const { return box && box->activeSelf(); }

    void onDisable() override;
    void fields(engine::FieldVisitor& v) override {
        v("play", play)("box", box)("line", line)("buttonCaption", buttonCaption)("hand", hand)(
            "fromMarker", fromMarker)("toMarker", toMarker)("bottomBar", bottomBar);
    }

private:
    engine::Routine Show(int from, int to);
    void hideAll();
    engine::RoutineHandle routine_;
    engine::Tween carry_;
    bool barHidden_ = false;
};
