// The sound button: switches music and sound effects on or off together.
// Its icon follows the sound-effects switch, also when the stored switches
// differ.
#pragma once

#include "audio/Sound.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/Sprite.h"

namespace engine {
class Image;
}

namespace Varnox::UI {

class UIToggleSound : public engine::ComponentOf<UIToggleSound> {
public:
    Utils::SoundPtr tap;  // kept for the scene; the button plays no sound of its own
    engine::Ref<engine::Image> soundImage;
    engine::SpritePtr soundOn;
    engine::SpritePtr soundOff;
    bool _isOff = false;

    void start() override;
    // Bound to the button's press.
    void Toggle();

    void fields(engine::FieldVisitor& v) override;

private:
    void Refresh();
};

}  // namespace Varnox::UI
