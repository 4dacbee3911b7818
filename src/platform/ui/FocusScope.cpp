/*
 * Keeps a list of the enabled scopes, picks the one that owns the keyboard and gives a newly
 * opened scope its first focus. Enabling adds a scope to the list and disabling takes it out;
 * topmost() uses the list only to skip the scene walk when it is empty, since drawing order comes
 * from the scene itself.
 */
#include "platform/ui/FocusScope.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace engine {

namespace {

// The scopes enabled now; most of the time none.
std::vector<Ref<FocusScope>>& enabledScopes() {
    static std::vector<Ref<FocusScope>> scopes;
    return scopes;
}

}  // namespace

FocusScope* FocusScope::topmost() {
    std::vector<Ref<FocusScope>>& enabled = enabledScopes();
    // Drops references whose scope is gone, so that they don't force the walk below.
    std::erase_if(enabled, [](const Ref<FocusScope>& s) { return !s; });
    if (enabled.empty() || !Engine::exists()) return nullptr;
    FocusScope* top = nullptr;
    for (GameObject* root : Engine::current().roots()) {
        Canvas* canvas = root->getComponent<Canvas>();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        root->walk([&](const GameObject& o) {
            if (!o.activeInHierarchy()) return;
            // Each later find replaces the earlier one, so the last scope visited in the last
            // canvas wins.
            if (FocusScope* s = o.getComponent<FocusScope>(); s && s->isActiveAndEnabled()) top = s;
        });
    }
    return top;
}

bool FocusScope::back() {
    Button* b = backButton.get();
    return b && b->press();
}

void FocusScope::onDisable() {
    std::erase_if(enabledScopes(), [this](const Ref<FocusScope>& s) { return !s || s.get() == this; });
}

void FocusScope::onEnable() {
    enabledScopes().emplace_back(this);
    EventSystem* events = EventSystem::current();
    if (!events) return;
    Button* main = defaultButton.get();
    // A default button that is inactive or not interactable is passed over for the first usable
    // one in the walk; with none, the focus is set to null.
    GameObject* first = main && main->isActiveAndEnabled() && main->interactable ? &main->gameObject() : nullptr;
    if (!first) {
        gameObject().walk([&](const GameObject& o) {
            if (first || !o.activeInHierarchy()) return;
            if (Button* b = o.getComponent<Button>(); b && b->interactable) first = const_cast<GameObject*>(&o);
        });
    }
    events->setFocus(first, events->keyboardInUse());
}

}  // namespace engine
