// Typed access to stored settings: read a key with a default, store a value.
//
// GetKey<T> and SetKey<T> take any T; an implementation decides which kinds
// it keeps (SaveData keeps 32-bit integers, floats and strings and ignores
// every other T). The templates pass the value on untyped to the virtual
// GetKeyValue and SetKeyValue, so an implementation sees every call, the
// default written back by a read included.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

namespace Varnox::Utils {

// A caller's value seen without its static type: its type and its address.
class ValueSlot {
public:
    template <class T>
    static ValueSlot of(const T& value) {
        return ValueSlot(typeid(T), const_cast<T*>(&value));
    }
    template <class T>
    bool is() const {
        return *type_ == typeid(T);
    }
    // Only after is<T>() answered true.
    template <class T>
    T& as() const {
        return *static_cast<T*>(address_);
    }

private:
    ValueSlot(const std::type_info& type, void* address) : type_(&type), address_(address) {}
    const std::type_info* type_;
    void* address_;
};

class ISaveData {
public:
    virtual ~ISaveData() = default;

    // Reads `key` into `value`, falling back to `defValue`.
    template <class T>
    void GetKey(const std::string& key, T& value, const std::type_identity_t<T>& defValue) {
        GetKeyValue(key, ValueSlot::of(value), ValueSlot::of(defValue));
    }
    // Stores `value` under `key`.
    template <class T>
    void SetKey(const std::string& key, const T& value) {
        SetKeyValue(key, ValueSlot::of(value));
    }

protected:
    // `value` and `defValue` have the same type; only `value` may be written.
    virtual void GetKeyValue(const std::string& key, ValueSlot value, ValueSlot defValue) = 0;
    virtual void SetKeyValue(const std::string& key, ValueSlot value) = 0;
};

}  // namespace Varnox::Utils
