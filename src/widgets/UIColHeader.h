// The title above one column of the board. The play controller decides its
// text, colour and visibility; the header only shows them.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Text;
}

class UIColHeader : public engine::ComponentOf<UIColHeader> {
public:
    engine::Ref<engine::Text> headerText;

    void SetVisible(bool visible);
    void SetHeaderText(const std::string& titletext);
    void SetHeaderColor(engine::Color color);

    void fields(engine::FieldVisitor& v) override { v("headerText", headerText); }
};
