// A text label that shows the translation of one key in the current
// language's font, in the weight the label asks for (a bold label stays bold
// in every language).
//
// The label refreshes itself at its start, at every enabling after that (not
// at the enabling before its first start, while `skipEnable` holds) and, once
// started, whenever the language manager switches language, so a label on
// screen changes at once. A key the table lacks ends the refresh with an
// error after the font changed; the old text stays.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

class TranstatedText : public engine::ComponentOf<TranstatedText> {
public:
    // Translation key of this label.
    std::string key;
    // The text widget on the label's own object; found at start when not set.
    engine::Ref<engine::Text> text;
    bool skipEnable = true;
    // Show the translation in capitals.
    bool toUpper = false;

    void start() override;
    void onEnable() override;
    // Shows the translation of `key`; does nothing while there is no language manager.
    void UpdateText();
    void OnLanguageChanged() { UpdateText(); }

    void fields(engine::FieldVisitor& v) override;
};
