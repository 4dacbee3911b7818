// The pack screen: fills its pack buttons from the game's pack list each time
// the screen is about to be shown.
//
// Button i shows pack i: its translated name and a difficulty caption
// ("easy", "medium" or "hard" translated, upper-cased) in that difficulty's
// colour. Buttons beyond the number of packs are hidden. Before the packs are
// loaded nothing changes. One instance: a later one destroys its own object.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class UILevelPack;

class UILevelPackManager : public engine::ComponentOf<UILevelPackManager> {
public:
    // Reads empty once the instance is gone.
    static engine::Ref<UILevelPackManager> instance;

    engine::Color easyColor = engine::Color::rgb255(67, 160, 71);
    engine::Color mediumColor = engine::Color::rgb255(251, 140, 0);
    engine::Color hardColor = engine::Color::rgb255(229, 57, 53);
    // Lower-cased, these are the translation keys of the captions.
    std::string easyString = "EASY";
    std::string mediumString = "MEDIUM";
    std::string hardString = "HARD";
    // The pack buttons in screen order.
    std::vector<engine::Ref<UILevelPack>> levelPacksUI;

    void awake() override;

    // Brings every button up to date with the pack list. A missing translation
    // throws; the buttons from that one on keep their old labels.
    void UpdateLevelPacks();

    void fields(engine::FieldVisitor& v) override;
};
