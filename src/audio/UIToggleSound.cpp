/*
 * Sends one button press to both switches of the SoundManager, then reads the effects switch back
 * to choose the icon.
 */
#include "audio/UIToggleSound.h"

#include "audio/SoundManager.h"
#include "platform/ui/Image.h"

namespace Varnox::UI {

void UIToggleSound::start() { Refresh(); }

void UIToggleSound::Toggle() {
    Utils::SoundManager* manager = Utils::SoundManager::Instance();
    if (!manager) return;
    if (_isOff) {
        manager->MusicOn(true);
        manager->SfxOn(true);
    } else {
        manager->MusicOn(false);
        manager->SfxOn(false);
    }
    _isOff = !_isOff;
    Refresh();
}

void UIToggleSound::Refresh() {
    Utils::SoundManager* manager = Utils::SoundManager::Instance();
    if (!manager) return;
    // With music on and effects off, _isOff becomes true here, so the next press switches both on.
    _isOff = !manager->SfxOn();
    if (soundImage) soundImage->overrideSprite = _isOff ? soundOff : soundOn;
}

void UIToggleSound::fields(engine::FieldVisitor& v) { v("soundImage", soundImage)("_isOff", _isOff); }

}  // namespace Varnox::UI
