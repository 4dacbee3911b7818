// The rate prompt: sends the player to the game's page in the store and
// remembers that this happened ("rated" = 1). It opens by itself once per run,
// after the RateToShow-th level won in that run, unless the player has rated
// already or declined it in this run.
#pragma once

#include <string>

#include "platform/core/GameObject.h"

class UIReview : public engine::ComponentOf<UIReview> {
public:
    std::string appId;  // defaults to the GameLinks setting at creation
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
        v("appId", appId)("RateToShow", RateToShow)("PlayedLevels", PlayedLevels)("declined", declined_)("shownThisRun",
                                                                                                         shownThisRun_);
    }

private:
    bool declined_ = false;
    bool shownThisRun_ = false;
};
