// Opens the page of the developer's other games in the system's browser.
#pragma once

#include "platform/core/GameObject.h"
#include "social/GameLinks.h"
#include "social/ShareButton.h"
#include "social/UINotice.h"

class MoreApps : public engine::ComponentOf<MoreApps> {
public:
    engine::Ref<UINotice> notice;
    void OnClick() { social::OpenPage(GameLinks::MoreGamesPage, notice.get()); }
    void fields(engine::FieldVisitor& v) override { v("notice", notice); }
};
