// Components: the pieces of behaviour that live on scene objects.
//
// The engine calls a component, in this order:
//   awake()      once, when its object is first active in the hierarchy; for a
//                scene being loaded, every awake runs before any start
//   onEnable()   after awake and at every activation (object or component)
//   start()      once, before its first frame (at the start of the next frame)
//   update()     every frame while active and enabled, only for components
//                that override it (per-frame calls are opt-in)
//   onDisable()  at every deactivation and before destruction
//   onDestroy()  at destruction, if awake ran
// onApplicationPause(bool) and onApplicationFocus(bool) reach every live
// component. An exception thrown from any of these calls ends that call only:
// the engine writes one error line naming the object and goes on.
//
// Derive from ComponentOf<T> (it provides duplication), or ComponentOf<T, B>
// to sit below an intermediate base B; list the fields that
// belong to the component's saved state in fields() so that duplicating an
// object points references into the copy.
#pragma once

#include <memory>
#include <string>
#include <functional>
#include <typeinfo>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    // A copy shares the field values, not the lifecycle: it is a new component
    // that has not been awoken, enabled or started.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    // The object's name, or "" while the component is unattached.
    std::string name() const;
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) { (void)paused; }
    virtual void onApplicationFocus(bool focused) { (void)focused; }

    // Asked between frames of a component whose update() the engine calls:
    // whether that update has work in the next frame. One that only reacts
    // to input, a posted task or a timer answers false while none is there,
    // so that a still screen lets the process sleep; input always brings a
    // frame of its own.
    virtual bool needsFrames() const { return true; }

    virtual void fields(FieldVisitor& v) { (void)v; }
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual bool wantsUpdate() const = 0;

    // Timed routines owned by this component; they stop when it is destroyed
    // or its object is deactivated. The routine runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    // Calls fn after `delay` seconds, then every `period` seconds (period <= 0: once).
    void invokeRepeating(std::function<void()> fn, float delay, float period);
    void invoke(std::function<void()> fn, float delay) { invokeRepeating(std::move(fn), delay, 0); }
    void cancelInvokes();

    // Destroys this component (not its object) at once, as far as the game can tell.
    void destroy();

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    unsigned long long serial_ = 0;  // creation order
};

// Base is Component or a component class in between (a widget base, say).
template <class T, class Base = Component>
class ComponentOf : public Base {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
    bool wantsUpdate() const override { return !std::is_same_v<decltype(&T::update), void (Component::*)()>; }
};

}  // namespace engine
