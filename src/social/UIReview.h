// The rate prompt: opens the game's rating page in the system's browser and
// remembers that this happened ("rated" = 1) once the browser was started;
// a page that cannot be opened is told by the notice and the prompt stays. It opens by itself once per run,
// after the RateToShow-th level won in that run, unless the player has rated
// already or declined it in this run.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "social/UINotice.h"

class UIReview : public engine::ComponentOf<UIReview> {
public:
    std::string appId;  // defaults to the GameLinks setting at creation
    engine::Ref<UINotice> notice;
    int RateToShow = 10;
    int PlayedLevels = 0;

    void awake() override;
    void ShowRateWindow();
    void Yes();
    void No();
    void Show() {}
    // Counts a won level; opens the prompt when its time has come.
    void OnLevelWon();

    void fields(engine::FieldVisitor& v) override {
        v("appId", appId)("notice", notice)("RateToShow", RateToShow)("PlayedLevels", PlayedLevels)(
            "declined", declined_)("shownThisRun", shownThisRun_);
    }

private:
    bool declined_ = false;
    bool shownThisRun_ = false;
};
