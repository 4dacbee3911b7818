// The per-object pointer-event router: a list of entries, each an event kind
// and an event whose listeners run when that kind reaches the object.
//
// Listeners bound to a component are part of the trigger's saved state, so a
// duplicated object's trigger calls the copy's components. An object with a
// trigger handles exactly the kinds it has entries for; other kinds go on up
// to its ancestors (a scroll view still takes the drags of a button in it).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class EventTrigger : public ComponentOf<EventTrigger>, public PointerHandler {
public:
    struct Entry {
        PointerEventKind eventID = PointerEventKind::Click;
        Event<const PointerEventData&> callback;
    };

    std::vector<Entry> triggers;

    Entry& addEntry(PointerEventKind kind) {
        triggers.push_back({kind, {}});
        return triggers.back();
    }
    template <class T>
    Entry& addEntry(PointerEventKind kind, T& target, void (T::*method)()) {
        Entry& e = addEntry(kind);
        e.callback.addListener(target, std::function<void(T&, const PointerEventData&)>(
                                           [method](T& t, const PointerEventData&) { (t.*method)(); }));
        return e;
    }
    template <class T>
    Entry& addEntry(PointerEventKind kind, T& target, void (T::*method)(const PointerEventData&)) {
        Entry& e = addEntry(kind);
        e.callback.addListener(target, method);
        return e;
    }
    // A callback bound to nothing in the scene (not remapped by duplication).
    Entry& addEntry(PointerEventKind kind, std::function<void(const PointerEventData&)> fn) {
        Entry& e = addEntry(kind);
        e.callback.addListener(std::move(fn));
        return e;
    }

    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& data) override;
    void fields(FieldVisitor& v) override;
};

}  // namespace engine
