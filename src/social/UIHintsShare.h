// The share-for-hints row: it moves out of view (2000 units up) on a day on
// which the player has already shared, and is back at its place on any
// other day. The date is compared as text in the form "dd/MM/yyyy".
#pragma once

#include "platform/core/GameObject.h"

class PlayerData;

class UIHintsShare : public engine::ComponentOf<UIHintsShare> {
public:
    static constexpr float kHiddenOffset = 2000;

    // Where the last share date is kept; handed over at wiring.
    engine::Ref<PlayerData> progress;
    engine::Ref<engine::GameObject> rc;
    engine::Vec3 localPos;

    void awake() override;
    void onEnable() override { HideCheck(); }
    void HideCheck();
    void shareOnFacebook() {}

    void fields(engine::FieldVisitor& v) override { v("rc", rc)("localPos", localPos); }
};
