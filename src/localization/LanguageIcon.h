// One button of the language screen. While its language is the current one it
// stands out at 1.5 times its size; pressing it switches the game to its
// language, stores the choice and refreshes the screen's three labels at once.
#pragma once

#include <vector>

#include "localization/Languages.h"
#include "localization/TranstatedText.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class LanguageIcon : public engine::ComponentOf<LanguageIcon> {
public:
    static constexpr float kChosenScale = 1.5f;

    Languages _thisLanguage = Languages::English;
    // The objects of every language button of the screen.
    std::vector<engine::Ref<engine::GameObject>> _allLanguages;
    engine::Ref<TranstatedText> _playButton;
    engine::Ref<TranstatedText> _languageTitle;
    engine::Ref<TranstatedText> _languageOk;

    // Highlights this button when its language is the current one.
    void onEnable() override;
    // Bound to the button's press.
    void SelectThisLanguage();

    void fields(engine::FieldVisitor& v) override;

private:
    void ResetAllScales();
    void Highlight();
};
