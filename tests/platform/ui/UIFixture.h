// A headless UI scene for tests: an engine, the null renderer, a window of a
// chosen size, and input pushed through the engine's queue as a back end does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Media.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using namespace engine;

// Base for tests that need a running scene. Helpers build objects, input helpers turn world points
// into window pixels and queue events, and frame() ticks the engine, which is when queued input
// takes effect. The renderer then holds what was drawn, and events holds what record() heard.
class UIFixture : public ::testing::Test {
public:
    UIFixture() {
        Media::setRenderer(&renderer);
        setWindow(540, 960);
    }
    // Media holds a plain pointer to the renderer member, so it is cleared here, before the
    // members are destroyed.
    ~UIFixture() override { Media::setRenderer(nullptr); }

    // The canvas mapping is updated along with the size; otherwise px() and the drawn layout would
    // follow different windows. At the default 540 × 960 one world unit is half a pixel.
    void setWindow(int w, int h) {
        engine.screen().width = w;
        engine.screen().height = h;
        Canvas::updateScreen(engine.screen());
    }

    GameObject& canvas(const std::string& name = "Canvas") {
        GameObject& root = GameObject::create(name);
        root.addComponent<Canvas>();
        return root;
    }
    // Needed once by scenes that press, drag or move the focus; scenes that only draw do without
    // it.
    EventSystem& eventSystem() {
        GameObject& o = GameObject::create("EventSystem");
        return o.addComponent<EventSystem>();
    }
    // An object whose rect is `r`, given from its parent's lower-left corner
    // (world units when the parent is a canvas root).
    static GameObject& box(GameObject& parent, const std::string& name, Rect r) {
        return GameObject::createInRect(name, parent, r);
    }
    static Image& imageBox(GameObject& parent, const std::string& name, Rect r) {
        return box(parent, name, r).addComponent<Image>();
    }
    // Records every pointer event kind that reaches `o`, as "name:Kind".
    void record(GameObject& o, std::vector<PointerEventKind> kinds = {
                                   PointerEventKind::Down, PointerEventKind::Up, PointerEventKind::Click,
                                   PointerEventKind::BeginDrag, PointerEventKind::Drag, PointerEventKind::EndDrag}) {
        // An existing trigger is reused, so an object can be recorded in several calls without
        // getting a second component.
        EventTrigger& t =
            o.getComponent<EventTrigger>() ? *o.getComponent<EventTrigger>() : o.addComponent<EventTrigger>();
        // Copied into the callbacks, so entries keep the name the object had when recording began.
        std::string name = o.name();
        for (PointerEventKind k : kinds)
            t.addEntry(k, [this, name, k](const PointerEventData&) { events.push_back(name + ":" + kindName(k)); });
    }
    static std::string kindName(PointerEventKind k) {
        switch (k) {
            case PointerEventKind::Down:
                return "Down";
            case PointerEventKind::Up:
                return "Up";
            case PointerEventKind::Click:
                return "Click";
            case PointerEventKind::InitializePotentialDrag:
                return "Init";
            case PointerEventKind::BeginDrag:
                return "BeginDrag";
            case PointerEventKind::Drag:
                return "Drag";
            case PointerEventKind::EndDrag:
                return "EndDrag";
        }
        // Reached only by a value outside the cases above; the switch has no default, so a
        // compiler can warn when a new kind is left out.
        return "?";
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(events.begin(), events.end(), entry));
    }

    // The window pixel of a world point.
    Vec2 px(Vec2 world) { return engine.screen().worldToScreen({world.x, world.y, 0}).xy(); }

    // Only queues the event, in window pixels. Nothing reacts until the next frame(), so several
    // events can share one tick.
    void push(PointerEvent::Type type, Vec2 pixel, int id = 0, PointerSource source = PointerSource::Mouse) {
        PointerEvent e;
        e.type = type;
        e.position = pixel;
        e.id = id;
        e.source = source;
        engine.input().push(e);
    }
    void pressAt(Vec2 world, int id = 0, PointerSource s = PointerSource::Mouse) {
        push(PointerEvent::Type::Down, px(world), id, s);
        frame();
    }
    // Each move takes its own frame, so steps also set the speed: 40 units a call is 2400 units a
    // second.
    void moveTo(Vec2 world, int id = 0, PointerSource s = PointerSource::Mouse) {
        push(PointerEvent::Type::Move, px(world), id, s);
        frame();
    }
    void releaseAt(Vec2 world, int id = 0, PointerSource s = PointerSource::Mouse) {
        push(PointerEvent::Type::Up, px(world), id, s);
        frame();
    }
    // Press and release arrive within a single tick, as with a very quick tap.
    void clickAt(Vec2 world) {
        push(PointerEvent::Type::Down, px(world));
        push(PointerEvent::Type::Up, px(world));
        frame();
    }
    void key(Key k, bool shift = false) {
        engine.input().push(KeyEvent{k, true, shift});
        engine.input().push(KeyEvent{k, false, shift});
        frame();
    }
    // The time step is fixed, so results do not depend on the machine's speed; 60 calls make one
    // second.
    void frame(float dt = 1.0f / 60) { engine.tick(dt); }

    Engine engine;
    NullRenderer renderer;
    // In order of delivery across all recorded objects. The fixture never empties it.
    std::vector<std::string> events;
};

}  // namespace uitest
