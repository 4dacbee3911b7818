// The field list of a component: one visitor walks every field that belongs to
// a component's saved state. Duplication uses it to point references into the
// copy; debug dumps use it to print values.
//
// A component lists its fields in `fields(FieldVisitor& v)` as
//     v("frame", frame)("picture", picture)("clone", clone);
// Values of any type with a toString or std::to_string form, enums, strings,
// Refs, lists of those, and Events (their listeners' targets) are understood.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // A plain value, as text (for dumps).
    virtual void value(const std::string& name, const std::string& text) { (void)name, (void)text; }
    // A reference that may be pointed somewhere else (for duplication).
    virtual void reference(const std::string& name, RefBase& ref) { (void)name, (void)ref; }

    template <class T>
    FieldVisitor& operator()(const std::string& name, T& field);
};

// Types that carry references inside them (events, records) provide
//     void visitFields(FieldVisitor&, const std::string& name);
template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v, const std::string& n) {
    t.visitFields(v, n);
};

template <class T>
void visitField(FieldVisitor& v, const std::string& name, T& field) {
    if constexpr (std::is_base_of_v<RefBase, T>) {
        v.reference(name, field);
    } else if constexpr (HasVisitFields<T>) {
        field.visitFields(v, name);
    } else if constexpr (std::is_same_v<T, std::string>) {
        v.value(name, field);
    } else if constexpr (std::is_same_v<T, bool>) {
        v.value(name, field ? "true" : "false");
    } else if constexpr (std::is_enum_v<T>) {
        v.value(name, std::to_string(static_cast<long long>(field)));
    } else if constexpr (std::is_arithmetic_v<T>) {
        v.value(name, std::to_string(field));
    } else if constexpr (requires { toString(field); }) {
        v.value(name, toString(field));
    } else {
        v.value(name, "?");
    }
}

template <class T>
void visitField(FieldVisitor& v, const std::string& name, std::vector<T>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = list[i];
            v.value(name + "[" + std::to_string(i) + "]", b ? "true" : "false");
        } else {
            visitField(v, name + "[" + std::to_string(i) + "]", list[i]);
        }
    }
}

template <class T>
FieldVisitor& FieldVisitor::operator()(const std::string& name, T& field) {
    visitField(*this, name, field);
    return *this;
}

}  // namespace engine
