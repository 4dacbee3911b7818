/*
 * Runs a component's enable, disable and destroy callbacks, and hands its routines and timers to
 * the engine with the component as owner. The enabled flag is the wish; enableCalled_ records that
 * onEnable has run without its onDisable, which keeps the two paired.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

std::string Component::name() const { return owner_ ? owner_->name() : std::string(); }

std::string Component::typeName() const {
    // typeid on the object gives the derived class's name, not Component.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc, so its result is copied first and then released with
    // free.
    std::free(demangled);
    return out;
}

bool Component::isActiveAndEnabled() const { return alive() && enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    // Before awakening, or under an inactive owner, only the flag changes and no callback runs
    // here.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    Engine& e = Engine::current();
    if (enabled && !enableCalled_) {
        // Set before the callback, so an onEnable that disables its own component still gets its
        // onDisable.
        enableCalled_ = true;
        Engine::guard("onEnable", this, [&] { onEnable(); });
        e.queueStart(*this);
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        Engine::guard("onDisable", this, [&] { onDisable(); });
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    return Engine::current().addRoutine(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    // Only clears the shared flag; an empty handle is ignored.
    if (handle.state_) *handle.state_ = false;
}

void Component::stopAllRoutines() { Engine::current().stopRoutinesOf(*this); }

void Component::invokeRepeating(std::function<void()> fn, float delay, float period) {
    Engine& e = Engine::current();
    Engine::Timer t;
    t.owner = this;
    t.fn = std::move(fn);
    // At time 10, a delay of 2 makes the first call due at 12.
    t.at = e.time() + delay;
    t.period = period;
    e.addTimer(std::move(t));
}

void Component::cancelInvokes() { Engine::current().cancelTimersOf(*this); }

void Component::destroy() {
    if (destroyed_) return;
    // Set first, so callbacks that call destroy() or setEnabled() again return at once.
    destroyed_ = true;
    if (enableCalled_) {
        enableCalled_ = false;
        Engine::guard("onDisable", this, [&] { onDisable(); });
    }
    if (awoken_) Engine::guard("onDestroy", this, [&] { onDestroy(); });
    markDestroyed();
    if (Engine::exists()) Engine::current().markDirtyTree();
}

}  // namespace engine
