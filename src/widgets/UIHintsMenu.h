// The hint panel: two card widgets showing two cards that belong together
// but lie in different columns. When a card's partners all share its column
// the panel shows that card alone, centred where the pair stood, with a
// message saying so.
#pragma once

#include <optional>

#include "platform/core/Math.h"

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class UICard;

class UIHintsMenu : public engine::ComponentOf<UIHintsMenu> {
public:
    engine::Ref<UICard> hint1;
    engine::Ref<UICard> hint2;
    // Backdrop, enabled and disabled together with the panel.
    engine::Ref<engine::Image> gradient;
    // Shown only for a card without a partner outside its column.
    engine::Ref<engine::Text> message;

    void setActive(bool active);
    // Both cards, no message.
    void showPair();
    // The first card alone, with `text` as the message.
    void showAlone(const std::string& text);

    void fields(engine::FieldVisitor& v) override {
        v("hint1", hint1)("hint2", hint2)("gradient", gradient)("message", message);
    }

private:
    // hint1's place beside hint2, taken when it first stands alone.
    struct Place {
        engine::Vec2 anchorMin, anchorMax, position;
    };
    std::optional<Place> pairPlace_;
};
