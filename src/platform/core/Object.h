// The base of everything the scene holds (objects and components), and the
// weak reference Ref<T> that the game uses to point at them.
//
// A Ref reads as empty from the moment its target is destroyed, even though
// the engine frees the memory only at the end of the frame: "destroyed" and
// "gone" are the same thing to game code.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    // A copy is a new object with its own identity; references to the
    // original keep pointing at the original.
    Object(const Object&) : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { anchor_->target = nullptr; }

    // False once destruction has been asked for.
    bool alive() const { return anchor_->target != nullptr; }

protected:
    void markDestroyed() { anchor_->target = nullptr; }

private:
    std::shared_ptr<detail::Anchor> anchor_;
    friend class RefBase;
};

// Untyped part of Ref, so that field visitors can remap any reference.
class RefBase {
public:
    Object* object() const { return anchor_ ? anchor_->target : nullptr; }
    void reset(Object* o) { anchor_ = o ? o->anchor_ : nullptr; }
    explicit operator bool() const { return object() != nullptr; }

protected:
    RefBase() = default;
    explicit RefBase(Object* o) { reset(o); }
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    Ref(T& p) : RefBase(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(o.get()) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

}  // namespace engine
