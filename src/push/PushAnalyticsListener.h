// A companion of the push setup that only keeps a single instance of itself.
#pragma once

#include "platform/core/Component.h"

class PushAnalyticsListener : public engine::ComponentOf<PushAnalyticsListener> {
public:
    // A weak reference: it reads empty once the listener is gone.
    static engine::Ref<PushAnalyticsListener> instance;
    void awake() override;
    void onDestroy() override;
};
