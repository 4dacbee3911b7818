// One button of the pack screen: the pack's translated name, its
// difficulty caption and how many of its levels are solved ("12 / 80" and a bar). Pressing it opens the pack at the
// button's own place among its siblings, so the buttons must be the first children of their container, in pack order.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"
#include "puzzle/LevelPack.h"

class UILevelPack : public engine::ComponentOf<UILevelPack> {
public:
    engine::Ref<engine::Text> difText;
    engine::Ref<engine::Text> packName;
    engine::Ref<engine::Text> progressText;
    // Stretched from its parent's left edge over the solved share of the width.
    engine::Ref<engine::GameObject> progressBar;
    // The pack shown, owned by the level loader's pack list; null until the
    // pack screen was first brought up to date.
    const LevelPack* levelPack = nullptr;

    // Shows the translation of the lower-cased `name`; throws when the key is missing.
    void setPackname(const std::string& name);
    // Shows `difString` upper-cased.
    void setDifText(const std::string& difString);
    void setDifColor(engine::Color difColor);
    void setProgress(int solved, int total);

    void onClick();
    // Makes this button's pack the current one and shows the level screen.
    void enterLevelPack();

    void fields(engine::FieldVisitor& v) override;
};
