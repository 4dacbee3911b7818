// The hint refill panel. Its buttons are bound to the play controller's
// refill operations; the backdrop is enabled and disabled with the panel.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Image;
}

class UIHintsBuyMore : public engine::ComponentOf<UIHintsBuyMore> {
public:
    engine::Ref<engine::Image> gradient;

    void setActive(bool active);

    void fields(engine::FieldVisitor& v) override { v("gradient", gradient); }
};
