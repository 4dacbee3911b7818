// Events with listeners bound to components, like a button's click.
//
// A listener added with a target component is part of that component's
// saved state: duplicating the object points it at the copy's component.
// Each listener is called on its own: an exception thrown by one is logged
// with its target's name and the next listener still runs. Listeners whose
// target is gone are skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace engine {

template <class... Args>
class Event {
public:
    template <class T>
    void addListener(T& target, void (T::*method)(Args...)) {
        dropGone();
        listeners_.push_back({Ref<Component>(&target),
                              [method](Component& c, Args... args) { (static_cast<T&>(c).*method)(args...); },
                              {}});
    }
    template <class T>
    void addListener(T& target, std::function<void(T&, Args...)> fn) {
        dropGone();
        listeners_.push_back(
            {Ref<Component>(&target), [fn](Component& c, Args... args) { fn(static_cast<T&>(c), args...); }, {}});
    }
    // A listener bound to nothing in the scene (never remapped).
    void addListener(std::function<void(Args...)> fn) {
        Listener l;
        l.freeCall = std::move(fn);
        listeners_.push_back(std::move(l));
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void invoke(Args... args) {
        std::vector<Listener> snapshot = listeners_;
        for (auto& l : snapshot) {
            Component* target = l.target.get();
            if (l.freeCall) {
                Engine::guard("event handler", nullptr, [&] { l.freeCall(args...); });
            } else if (target) {
                Engine::guard("event handler", target, [&] { l.call(*target, args...); });
            }
        }
    }

    void visitFields(FieldVisitor& v, const std::string& name) {
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            if (!listeners_[i].freeCall) v.reference(name + "[" + std::to_string(i) + "]", listeners_[i].target);
    }

private:
    struct Listener {
        Ref<Component> target;
        std::function<void(Component&, Args...)> call;
        std::function<void(Args...)> freeCall;
    };
    // Listeners of destroyed components would only be skipped; a long-lived
    // event (the language's) that many short-lived labels join sheds them here.
    void dropGone() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.freeCall && !l.target; });
    }
    std::vector<Listener> listeners_;
};

}  // namespace engine
