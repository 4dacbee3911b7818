// Base of the single-instance components that live for the whole run.
//
// At creation the first instance of T takes `instance` and marks its object
// to survive scene loads; a later instance destroys its whole object, so the
// older one stays in charge. `Instance()` finds the live T in the scene when
// nobody was created yet, and remembers it. A derived component with its own
// creation work calls Persistent<T>::awake() first and goes on only when
// isInstance() answers true.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Varnox::Utils {

template <class T>
class Persistent : public engine::ComponentOf<T> {
public:
    // Reads empty once the instance is gone.
    inline static engine::Ref<T> instance;

    static T* Instance() {
        if (!instance && engine::Engine::exists()) instance = engine::Engine::current().findObjectOfType<T>();
        return instance.get();
    }

    void awake() override {
        if (!instance) instance = static_cast<T*>(this);
        if (!isInstance()) {
            this->gameObject().destroy();
            return;
        }
        this->gameObject().dontDestroyOnLoad();
    }

    bool isInstance() const { return instance.get() == static_cast<const T*>(this); }
};

}  // namespace Varnox::Utils
