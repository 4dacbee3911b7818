/*
 * Turns the frame's input into pointer events for objects and into a keyboard focus. A press is
 * raycast once and fixes its press, click and drag targets in a record kept by source and id,
 * which later moves and the release look up. A handler may disable this system and so empty the
 * records, which is why they are copied or looked up again around each send. Pointers and keys
 * share the focus ring: a press hides it, while Tab and the arrows show it.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

namespace {

// The list is complete before any handler runs, so a handler that adds or removes components does
// not disturb the loop over it.
std::vector<PointerHandler*> handlersOf(GameObject& object, PointerEventKind kind) {
    std::vector<PointerHandler*> out;
    for (Component* c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->handlesPointer(kind)) out.push_back(h);
    }
    return out;
}

}  // namespace

// The nearest active object upwards from `from` that handles this kind gets the event. As each
// kind is looked up separately, a press on a button inside a scroll view can have the button as
// click target and the scroll view as drag target.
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
        // Checked again right before its turn, since a handler earlier in the list may have
        // switched this one off.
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
    // The mapping is refreshed first, so the conversion to world units fits the window's present
    // size.
    Canvas::updateScreen(screen);
    Vec2 p = screen.screenToWorld({screenPosition.x, screenPosition.y, 0}).xy();
    std::vector<CanvasItem> items = Canvas::collect();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        // A part cut off by a mask cannot be hit. A graphic hidden by showMaskGraphic still can,
        // because showsGraphic is not asked here.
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
    // The map is emptied before any event goes out, so handlers that come back into this system
    // find no pressed pointers and the loop runs over a list nobody else changes.
    pending.swap(pointers_);
    for (auto& [key, p] : pending) {
        sendPointerEvent(p.pressTarget.get(), PointerEventKind::Up, p.data);
        if (p.data.dragging) sendPointerEvent(p.dragTarget.get(), PointerEventKind::EndDrag, p.data);
    }
}

GameObject* EventSystem::focused() const { return focus_.get(); }

void EventSystem::setFocus(GameObject* object, bool visible) {
    focus_ = object;
    // The ring needs an object: with null the focus is cleared and the function returns before
    // `object` is used.
    focusVisible_ = visible && object;
    // A ring the player cannot see is no help: scroll views around it bring it in.
    if (!focusVisible_) return;
    // The walk starts at the parent and goes on to the root, so with nested scroll views the inner
    // one reveals the object first and the outer ones follow.
    for (GameObject* o = object->parent(); o; o = o->parent())
        if (ScrollRect* scroll = o->getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
            scroll->reveal(object->worldRect());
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
            // Of the mouse only id 0 acts; other sources pass with any id.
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
    // Source and id together make the key, so a mouse and a touch with the same id stay apart.
    PointerKey key{static_cast<int>(e.source), e.id};
    if (pointers_.count(key)) pointerUp(e, true);  // a press we never saw end
    // Only the ring goes; the focus itself stays, so the next arrow key moves on from there if
    // that button can still be focused.
    focusVisible_ = false;
    keyboardInUse_ = false;
    Pointer p;
    p.data.source = e.source;
    p.data.pointerId = e.id;
    p.data.position = p.data.pressPosition = e.position;
    GameObject* hit = raycast(e.position);
    p.data.hit = hit;
    p.pressTarget = pointerHandlerFor(hit, PointerEventKind::Down);
    p.clickTarget = pointerHandlerFor(hit, PointerEventKind::Click);
    p.dragTarget = pointerHandlerFor(hit, PointerEventKind::Drag);
    // Stored before the first send, so that a Down handler which disables this system lets
    // onDisable find the pointer and end it. The sends use the local copy, as the stored one may
    // be gone by then.
    pointers_[key] = p;
    sendPointerEvent(p.pressTarget.get(), PointerEventKind::Down, p.data);
    sendPointerEvent(p.dragTarget.get(), PointerEventKind::InitializePotentialDrag, p.data);
}

void EventSystem::pointerMove(const PointerEvent& e) {
    auto it = pointers_.find({static_cast<int>(e.source), e.id});
    // A pointer that is not pressed has no record, so plain hovering sends nothing.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.data.delta = e.position - p.data.position;
    p.data.position = e.position;
    // Without a drag target the press never becomes a drag, and it can still click however far the
    // pointer went.
    if (!p.data.dragging && p.dragTarget) {
        float t = static_cast<float>(std::max(0, pixelDragThreshold));
        // Compared as squares, which saves a root. With a threshold of 10, a move of (6, 8) gives
        // 36 + 64 = 100 and starts the drag. A negative threshold counts as 0, so the first move
        // starts it.
        if ((e.position - p.data.pressPosition).sqrMagnitude() >= t * t) {
            p.data.dragging = true;
            p.eligibleForClick = false;
            GameObject* drag = p.dragTarget.get();
            // A copy, because BeginDrag handlers may lead to the record being erased, and `p`
            // refers into it.
            PointerEventData data = p.data;
            sendPointerEvent(drag, PointerEventKind::BeginDrag, data);
            it = pointers_.find({static_cast<int>(e.source), e.id});
            if (it == pointers_.end()) return;
            if (it->second.pressTarget.get() != drag) {
                GameObject* press = it->second.pressTarget.get();
                // The pressed object is let go as the drag starts, so a button under a scroll view
                // stops looking held. Clearing the target first keeps pointerUp from sending it a
                // second Up. An object that is both press and drag target keeps its press until
                // the release.
                it->second.pressTarget = nullptr;
                sendPointerEvent(press, PointerEventKind::Up, data);
            }
        }
    }
    // Looked up once more after the handlers above. The move that starts a drag also sends its
    // first Drag, with the same delta.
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
    // Erased before any event is sent, so a handler that disables this system does not make
    // onDisable end the same pointer twice.
    pointers_.erase(it);
    p.data.delta = e.position - p.data.position;
    p.data.position = e.position;
    p.data.cancelled = cancelled;
    GameObject* hit = cancelled ? nullptr : raycast(e.position);
    p.data.hit = hit;
    // Up comes before Click, so a button is already released when its onClick runs; EndDrag comes
    // last.
    sendPointerEvent(p.pressTarget.get(), PointerEventKind::Up, p.data);
    GameObject* click = p.clickTarget.get();
    // The handlers are compared, not the graphics hit: pressing a button's label and releasing on
    // its image is still a click, while releasing on another button is not.
    if (!cancelled && p.eligibleForClick && click && pointerHandlerFor(hit, PointerEventKind::Click) == click)
        sendPointerEvent(click, PointerEventKind::Click, p.data);
    if (p.data.dragging) sendPointerEvent(p.dragTarget.get(), PointerEventKind::EndDrag, p.data);
}

std::vector<Button*> EventSystem::focusableButtons() const {
    std::vector<Button*> out;
    GameObject* area = nullptr;
    // An open scope takes the place of the whole canvas, so the buttons behind it cannot be
    // reached by Tab or the arrows.
    if (FocusScope* scope = FocusScope::topmost())
        area = &scope->gameObject();
    else if (Canvas* top = Canvas::topmost())
        area = &top->gameObject();
    if (!area) return out;
    area->walk([&](const GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Button* b : o.getComponents<Button>())
            if (b->isActiveAndEnabled() && b->interactable) out.push_back(b);
    });
    return out;
}

// The nearest button whose centre lies within 45° of `direction` from the
// focused one's; distance across the direction counts double, so that the
// button straight ahead wins over a closer one off to the side.
void EventSystem::moveFocus(Vec2 direction) {
    std::vector<Button*> buttons = focusableButtons();
    if (buttons.empty()) return;
    GameObject* from = focused();
    auto inList = [&](GameObject* o) {
        return std::any_of(buttons.begin(), buttons.end(), [&](Button* b) { return &b->gameObject() == o; });
    };
    // Also taken when the focused button has since been switched off or lies outside a scope that
    // has opened.
    if (!from || !inList(from)) {
        // The first arrow rings the screen's main button, not whatever is drawn first (often a back arrow).
        FocusScope* scope = FocusScope::topmost();
        Canvas* canvas = scope ? nullptr : Canvas::topmost();
        Button* main = scope ? scope->defaultButton.get() : canvas ? canvas->mainButton.get() : nullptr;
        GameObject* start = main && inList(&main->gameObject()) ? &main->gameObject() : nullptr;
        setFocus(start ? start : &buttons.front()->gameObject(), true);
        return;
    }
    Rect r = from->worldRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    GameObject* best = nullptr;
    float bestScore = 0;
    for (Button* b : buttons) {
        GameObject& o = b->gameObject();
        if (&o == from) continue;
        Rect q = o.worldRect();
        Vec2 d = Vec2{q.x + q.w / 2, q.y + q.h / 2} - centre;
        float along = d.x * direction.x + d.y * direction.y;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Drops what lies behind or level with the focused button, then what is more than 45° off.
        // Going up, an offset of (30, 20) has along 20 and across 30 and is out.
        if (along <= 0.5f || across > along) continue;
        // Going up, an offset of (30, 100) scores 100 + 60 = 160 and one of (0, 150) scores 150,
        // so the farther button straight ahead wins. On a tie the earlier one in the list stays.
        float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &o;
            bestScore = score;
        }
    }
    // At the edge the ring stays where it is, but shows.
    setFocus(best ? best : from, true);
}

void EventSystem::key(const KeyEvent& e) {
    if (!e.down) return;
    const bool arrow = e.key == Key::Up || e.key == Key::Down || e.key == Key::Left || e.key == Key::Right;
    // Escape counts: the pause panel it opens shows the ring on its main button.
    if (e.key == Key::Tab || arrow || e.key == Key::Enter || e.key == Key::Space || e.key == Key::Escape)
        keyboardInUse_ = true;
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
        // Adding n - 1 steps back without going negative. With three buttons, Tab from the last
        // gives (2 + 1) % 3 = 0 and Shift+Tab from the first gives (0 + 2) % 3 = 2. With no focus
        // in the list, Tab starts at the first and Shift+Tab at the last.
        int next = at < 0 ? (e.shift ? n - 1 : 0) : (at + (e.shift ? n - 1 : 1)) % n;
        setFocus(&buttons[next]->gameObject(), true);
    } else if (arrow) {
        FocusScope* scope = FocusScope::topmost();
        Canvas* top = Canvas::topmost();
        // An open scope takes the arrows even over a canvas that has arrowNavigation off.
        if (!scope && (!top || !top->arrowNavigation)) return;
        // World y grows upward.
        Vec2 direction = e.key == Key::Up     ? Vec2{0, 1}
                         : e.key == Key::Down ? Vec2{0, -1}
                         : e.key == Key::Left ? Vec2{-1, 0}
                                              : Vec2{1, 0};
        moveFocus(direction);
    } else if (e.key == Key::Enter || e.key == Key::Space) {
        GameObject* f = focused();
        if (!f || !f->activeInHierarchy()) return;
        FocusScope* scope = FocusScope::topmost();
        bool inScope = false;
        // Climbs from the focused object until it meets the scope's own object; without a scope it
        // does not start and inScope stays false.
        for (GameObject* o = f; scope && o && !inScope; o = o->parent()) inScope = o == &scope->gameObject();
        // With the ring hidden, Enter and Space do nothing, except inside an open scope, where the
        // focused button answers without a ring too.
        if (!focusVisible_ && !inScope) return;
        if (scope && !inScope) return;  // a button behind an open panel
        if (Button* b = f->getComponent<Button>()) b->press();
    }
}

}  // namespace engine
