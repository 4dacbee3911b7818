/*
 * The first listener to wake claims the shared reference; later ones destroy their game object,
 * and only the holder clears it.
 */
#include "push/PushAnalyticsListener.h"

#include "platform/core/GameObject.h"

engine::Ref<PushAnalyticsListener> PushAnalyticsListener::instance;

void PushAnalyticsListener::awake() {
    if (instance && instance.get() != this) {
        gameObject().destroy();
        return;
    }
    instance = this;
}

void PushAnalyticsListener::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}
