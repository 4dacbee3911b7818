/*
 * Looks up two sprites by name in the preloaded atlas and hands them to the toggle on the same
 * object, once, at start.
 */
#include "scenes/SoundIcons.h"

#include "audio/UIToggleSound.h"
#include "images/AsyncPreloaderHackfix.h"
#include "platform/core/GameObject.h"
#include "platform/media/SpriteAtlas.h"

void SoundIcons::start() {
    auto* toggle = gameObject().getComponent<Varnox::UI::UIToggleSound>();
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    // With any of the three absent, the toggle keeps the pictures it already had.
    if (!toggle || !preloader || !preloader->atlas) return;
    toggle->soundOn = preloader->atlas->find("speaker");
    toggle->soundOff = preloader->atlas->find("muted speaker");
}
