// Opens the game's page in the store.
#pragma once

#include "platform/core/Component.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"

class ShareButton : public engine::ComponentOf<ShareButton> {
public:
    void OnClick() { engine::Links::open(GameLinks::GooglePlayStore); }
};
