// Opens the developer's page in the store.
#pragma once

#include "platform/core/Component.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"

class MoreApps : public engine::ComponentOf<MoreApps> {
public:
    void OnClick() { engine::Links::open(GameLinks::GoooglePlayStoreDeveloper); }
};
