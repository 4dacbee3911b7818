// The share-for-hints row: it moves out of view (2000 units up) on a day on
// which the player has already shared, and is back at its place on any
// other day. The date is compared as text in the form "dd/MM/yyyy".
//
// Its share button copies the share text; once it is on the clipboard the
// day is recorded as "LastShareDate" (the same form, saved at once), the
// row's hints are granted through onShared, and the row moves away.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "social/UINotice.h"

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
    void shareOnFacebook();

    static constexpr int kShareHints = 5;
    engine::Ref<UINotice> notice;
    // Called with the hints a share earned.
    engine::Event<int> onShared;

    void fields(engine::FieldVisitor& v) override {
        v("rc", rc)("localPos", localPos)("notice", notice);
        onShared.visitFields(v, "onShared");
    }
};
