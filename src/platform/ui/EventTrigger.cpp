/*
 * Converts a pointer's pixel position to world units and routes pointer events through a trigger's
 * list: handlesPointer tells whether a kind has an entry, and onPointer then runs the callbacks of
 * that kind.
 */
#include "platform/ui/EventTrigger.h"

#include <string>

#include "platform/core/Engine.h"

namespace engine {

Vec2 PointerEventData::worldPosition() const {
    return Engine::current().screen().screenToWorld({position.x, position.y, 0}).xy();
}

bool EventTrigger::handlesPointer(PointerEventKind kind) const {
    for (const Entry& e : triggers)
        if (e.eventID == kind) return true;
    return false;
}

void EventTrigger::onPointer(PointerEventKind kind, const PointerEventData& data) {
    // Entries run in list order; a callback may change the list, so walk a copy.
    std::vector<Entry> snapshot = triggers;
    for (Entry& e : snapshot)
        if (e.eventID == kind) e.callback.invoke(data);
}

void EventTrigger::fields(FieldVisitor& v) {
    // The index is part of each field name, so reordering the entries changes which name a
    // callback is visited under.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        std::string name = "triggers[" + std::to_string(i) + "]";
        v(name + ".eventID", triggers[i].eventID)(name + ".callback", triggers[i].callback);
    }
}

}  // namespace engine
