#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

std::vector<PointerHandler*> handlersOf(GameObject& object, PointerEventKind kind) {
    std::vector<PointerHandler*> out;
    for (Component* c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->handlesPointer(kind)) out.push_back(h);
    }
    return out;
}

}  // namespace

GameObject* pointerHandlerFor(GameObject* from, PointerEventKind kind) {
    for (GameObject* o = from; o; o = o->parent())
        if (o->activeInHierarchy() && !handlersOf(*o, kind).empty()) return o;
    return nullptr;
}

void sendPointerEvent(GameObject* target, PointerEventKind kind, const PointerEventData& data) {
    if (!target || !target->activeInHierarchy()) return;
    for (PointerHandler* h : handlersOf(*target, kind)) {
        auto* c = dynamic_cast<Component*>(h);
        Ref<Component> alive(c);
        if (!alive || !c->isActiveAndEnabled()) continue;
        Engine::guard("pointer event", c, [&] { h->onPointer(kind, data); });
    }
}

EventSystem* EventSystem::current() {
    if (!Engine::exists()) return nullptr;
    return Engine::current().findObjectOfType<EventSystem>();
}

GameObject* EventSystem::raycast(Vec2 screenPosition) {
    Screen& screen = Engine::current().screen();
    Canvas::updateScreen(screen);
    Vec2 p = screen.screenToWorld({screenPosition.x, screenPosition.y, 0}).xy();
    std::vector<CanvasItem> items = Canvas::collect();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (it->clipped && !it->clip.contains(p)) continue;
        if (g->gameObject().worldRect().contains(p)) return &g->gameObject();
    }
    return nullptr;
}

void EventSystem::onEnable() {
    systemId_ = Engine::current().addSystem(Engine::Phase::Input, [this] { process(); });
}

void EventSystem::onDisable() {
    Engine::current().removeSystem(systemId_);
    systemId_ = 0;
    // Pointers pressed now end without clicks; a drag in progress ends.
    std::map<PointerKey, Pointer> pending;
    pending.swap(pointers_);
    for (auto& [key, p] : pending) {
        sendPointerEvent(p.pressTarget.get(), PointerEventKind::Up, p.data);
        if (p.data.dragging) sendPointerEvent(p.dragTarget.get(), PointerEventKind::EndDrag, p.data);
    }
}

GameObject* EventSystem::focused() const { return focus_.get(); }

void EventSystem::setFocus(GameObject* object, bool visible) {
    focus_ = object;
    focusVisible_ = visible && object;
}

void EventSystem::process() {
    // Only one event system takes the input, so that a second one cannot count a press twice.
    if (!isActiveAndEnabled() || current() != this) return;
    Canvas::updateScreen(Engine::current().screen());
    // A handler may disable this system; the rest of the frame's events are then dropped.
    std::vector<InputEvent> events = Engine::current().input().frameEvents();
    for (const InputEvent& event : events) {
        if (!isActiveAndEnabled()) return;
        if (auto* p = std::get_if<PointerEvent>(&event)) {
            if (p->source == PointerSource::Mouse && p->id != 0) continue;
            switch (p->type) {
                case PointerEvent::Type::Down:
                    pointerDown(*p);
                    break;
                case PointerEvent::Type::Move:
                    pointerMove(*p);
                    break;
                case PointerEvent::Type::Up:
                    pointerUp(*p, false);
                    break;
                case PointerEvent::Type::Cancel:
                    pointerUp(*p, true);
                    break;
            }
        } else if (auto* k = std::get_if<KeyEvent>(&event)) {
            key(*k);
        }
    }
}

void EventSystem::pointerDown(const PointerEvent& e) {
    PointerKey key{static_cast<int>(e.source), e.id};
    if (pointers_.count(key)) pointerUp(e, true);  // a press we never saw end
    focusVisible_ = false;
    Pointer p;
    p.data.source = e.source;
    p.data.pointerId = e.id;
    p.data.position = p.data.pressPosition = e.position;
    GameObject* hit = raycast(e.position);
    p.data.hit = hit;
    p.pressTarget = pointerHandlerFor(hit, PointerEventKind::Down);
    p.clickTarget = pointerHandlerFor(hit, PointerEventKind::Click);
    p.dragTarget = pointerHandlerFor(hit, PointerEventKind::Drag);
    pointers_[key] = p;
    sendPointerEvent(p.pressTarget.get(), PointerEventKind::Down, p.data);
    sendPointerEvent(p.dragTarget.get(), PointerEventKind::InitializePotentialDrag, p.data);
}

void EventSystem::pointerMove(const PointerEvent& e) {
    auto it = pointers_.find({static_cast<int>(e.source), e.id});
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.data.delta = e.position - p.data.position;
    p.data.position = e.position;
    if (!p.data.dragging && p.dragTarget) {
        float t = static_cast<float>(std::max(0, pixelDragThreshold));
        if ((e.position - p.data.pressPosition).sqrMagnitude() >= t * t) {
            p.data.dragging = true;
            p.eligibleForClick = false;
            GameObject* drag = p.dragTarget.get();
            PointerEventData data = p.data;
            sendPointerEvent(drag, PointerEventKind::BeginDrag, data);
            it = pointers_.find({static_cast<int>(e.source), e.id});
            if (it == pointers_.end()) return;
            if (it->second.pressTarget.get() != drag) {
                GameObject* press = it->second.pressTarget.get();
                it->second.pressTarget = nullptr;
                sendPointerEvent(press, PointerEventKind::Up, data);
            }
        }
    }
    it = pointers_.find({static_cast<int>(e.source), e.id});
    if (it != pointers_.end() && it->second.data.dragging) {
        PointerEventData data = it->second.data;
        sendPointerEvent(it->second.dragTarget.get(), PointerEventKind::Drag, data);
    }
}

void EventSystem::pointerUp(const PointerEvent& e, bool cancelled) {
    auto it = pointers_.find({static_cast<int>(e.source), e.id});
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    p.data.delta = e.position - p.data.position;
    p.data.position = e.position;
    GameObject* hit = cancelled ? nullptr : raycast(e.position);
    p.data.hit = hit;
    sendPointerEvent(p.pressTarget.get(), PointerEventKind::Up, p.data);
    GameObject* click = p.clickTarget.get();
    if (!cancelled && p.eligibleForClick && click && pointerHandlerFor(hit, PointerEventKind::Click) == click)
        sendPointerEvent(click, PointerEventKind::Click, p.data);
    if (p.data.dragging) sendPointerEvent(p.dragTarget.get(), PointerEventKind::EndDrag, p.data);
}

std::vector<Button*> EventSystem::focusableButtons() const {
    std::vector<Button*> out;
    Canvas* top = Canvas::topmost();
    if (!top) return out;
    top->gameObject().walk([&](const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Button* b : o.getComponents<Button>())
            if (b->isActiveAndEnabled() && b->interactable) out.push_back(b);
    });
    return out;
}

void EventSystem::key(const KeyEvent& e) {
    if (!e.down) return;
    if (e.key == Key::Tab) {
        std::vector<Button*> buttons = focusableButtons();
        if (buttons.empty()) {
            setFocus(nullptr);
            return;
        }
        int n = static_cast<int>(buttons.size());
        int at = -1;
        for (int i = 0; i < n; ++i)
            if (&buttons[i]->gameObject() == focused()) at = i;
        int next = at < 0 ? (e.shift ? n - 1 : 0) : (at + (e.shift ? n - 1 : 1)) % n;
        setFocus(&buttons[next]->gameObject(), true);
    } else if (e.key == Key::Enter || e.key == Key::Space) {
        GameObject* f = focused();
        if (!f || !focusVisible_ || !f->activeInHierarchy()) return;
        if (Button* b = f->getComponent<Button>()) b->press();
    }
}

}  // namespace engine
