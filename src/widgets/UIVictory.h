// The panel shown when a level is won: a title, a body text, a next-level
// button and a back button. The backdrop image is enabled and disabled
// together with the panel.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class TranstatedText;

class UIVictory : public engine::ComponentOf<UIVictory> {
public:
    engine::Ref<engine::Image> gradient;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> title;
    // Hidden by the win that completes the whole game; loading a level shows it again.
    engine::Ref<engine::GameObject> NextLevelButton;
    // The next-level button's caption: it names where the button leads.
    engine::Ref<TranstatedText> nextLevelCaption;

    void setActive(bool active);
    void setTexts(const std::string& titleText, const std::string& bodyText);
    // Shows the translation of `key` on the next-level button.
    void setNextCaption(const std::string& key);
    // Shows the panel with these texts.
    void initialize(const std::string& titleText, const std::string& bodyText);
    // What the panel's buttons ask for; the board's controller listens, from the wiring on.
    engine::Event<> onNextLevel;
    engine::Event<> onGoBack;

    // Bound to the panel's buttons.
    void nextLevel() { onNextLevel.invoke(); }
    void goBack() { onGoBack.invoke(); }

    void fields(engine::FieldVisitor& v) override {
        v("gradient", gradient)("description", description)("title", title)("NextLevelButton", NextLevelButton)(
            "nextLevelCaption", nextLevelCaption);
        onNextLevel.visitFields(v, "onNextLevel");
        onGoBack.visitFields(v, "onGoBack");
    }
};
