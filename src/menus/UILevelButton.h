// One button of the level grid. Its place among the grid's children is the
// level it starts.
//
// A press shows the loading screen and runs doStuff(): the board track
// replaces the menu music, the level becomes the current one, the board is
// shown and dealt, and one frame later the loading screen is hidden again.
// The sequence runs on the loading screen's owner, which stays active while
// the board replaces the level screen, so the loading screen never stays up,
// also when dealing the level fails. A second press stops this button's own
// sequence first; other buttons' sequences go on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class UILevelButton : public engine::ComponentOf<UILevelButton> {
public:
    // The level number.
    engine::Ref<engine::Text> buttonText;
    // Shows the playable or the locked picture.
    engine::Ref<engine::Image> buttonGraphic;
    // Interactable only while the level is playable.
    engine::Ref<engine::Button> button;
    // Shown on a solved level only.
    engine::Ref<engine::GameObject> solvedMark;

    void OnClick();
    engine::Routine doStuff();
    // The sequence of doStuff for level `position` of the current pack; the
    // main menu's Continue runs it too.
    static engine::Routine PlayLevel(int position);
    // Runs PlayLevel on the loading screen's owner (else on `fallback`).
    static engine::RoutineHandle StartPlayLevel(engine::Component& fallback, int position);

    void fields(engine::FieldVisitor& v) override;

private:
    // A duplicated button starts with no sequence of its own.
    struct OwnSequence {
        engine::RoutineHandle handle;
        OwnSequence() = default;
        OwnSequence(const OwnSequence&) {}
        OwnSequence& operator=(const OwnSequence&) { return *this; }
    };
    OwnSequence sequence_;
};
