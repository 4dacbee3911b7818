/*
 * Does its lookup once, at start, and gives up quietly without an image, preloader or atlas; only
 * a found sprite sets the alpha to 1.
 */
#include "scenes/AtlasIcon.h"

#include "images/AsyncPreloaderHackfix.h"
#include "platform/media/SpriteAtlas.h"
#include "platform/ui/Image.h"

void AtlasIcon::start() {
    engine::Image* image = gameObject().getComponent<engine::Image>();
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    if (!image || !preloader || !preloader->atlas) return;
    if (engine::SpritePtr sprite = preloader->atlas->find(spriteName)) {
        image->sprite = sprite;
        image->color.a = 1;
    }
}
