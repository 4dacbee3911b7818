/*
 * Acts on `go` once: the flag is cleared first, then `objects` is replaced by a newly sorted list.
 */
#include "devtools/ObjectFinder.h"

#include <algorithm>

#include "platform/core/Engine.h"

void ObjectFinder::update() {
    if (!go) return;
    go = false;
    std::vector<engine::GameObject*> all = engine::Engine::current().allObjects();
    std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    objects.assign(all.begin(), all.end());
}
