#include "platform/ui/UISystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Media.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"

namespace engine {

UISystem::UISystem() {
    Engine& e = Engine::current();
    e.addSystem(Engine::Phase::Input, [] { Canvas::updateScreen(Engine::current().screen()); });
    e.addSystem(Engine::Phase::Late, [this] { layout(); });
    e.addSystem(Engine::Phase::Render, [this] { render(); });
}

UISystem& UISystem::get() { return Engine::current().service<UISystem>(); }

void UISystem::layout() {
    for (GridLayoutGroup* grid : Engine::current().findObjectsOfType<GridLayoutGroup>())
        Engine::guard("layout", grid, [&] { grid->layoutIfDirty(); });
}

void UISystem::record(DrawList& list) {
    Screen& screen = Engine::current().screen();
    Canvas::updateScreen(screen);
    Renderer* renderer = Media::renderer();
    UIDrawContext ctx{list, screen, renderer};
    list.fill(worldToScreenRect(screen, Canvas::area()), backgroundColor, 0);
    bool clipped = false;
    Rect clip;
    for (const CanvasItem& item : Canvas::collect()) {
        if (!item.showsGraphic) continue;
        // Whatever a mask hides entirely (most cells of a long scroll view) costs no drawing.
        if (item.clipped) {
            Rect own = item.graphic->gameObject().worldRect();
            if (own.intersect(item.clip).w <= 0 || own.intersect(item.clip).h <= 0) continue;
        }
        if (item.clipped != clipped || (clipped && !(item.clip == clip))) {
            if (clipped) list.popClip();
            if (item.clipped) list.pushClip(worldToScreenRect(screen, item.clip));
            clipped = item.clipped;
            clip = item.clip;
        }
        Engine::guard("drawing", item.graphic, [&] { item.graphic->draw(ctx); });
    }
    if (clipped) list.popClip();

    EventSystem* events = EventSystem::current();
    GameObject* focused = events && events->focusVisible() ? events->focused() : nullptr;
    if (focused && focused->activeInHierarchy()) {
        Rect r = worldToScreenRect(screen, focused->worldRect());
        float t = std::max(2.0f, 6 * screen.scale);
        list.fill({r.x - t, r.y - t, r.w + 2 * t, t}, focusColor, 0);
        list.fill({r.x - t, r.y + r.h, r.w + 2 * t, t}, focusColor, 0);
        list.fill({r.x - t, r.y, t, r.h}, focusColor, 0);
        list.fill({r.x + r.w, r.y, t, r.h}, focusColor, 0);
    }
}

bool UISystem::render() {
    DrawList list;
    record(list);
    Renderer* renderer = Media::renderer();
    const Screen& screen = Engine::current().screen();
    bool resized = screen.width != lastWidth_ || screen.height != lastHeight_;
    bool changed = redraw_ || resized || !(list == last_);
    last_ = std::move(list);
    if (!renderer) return false;
    bool invalidated = renderer->takeInvalidated();
    if (!changed && !invalidated) return false;
    redraw_ = false;
    lastWidth_ = screen.width;
    lastHeight_ = screen.height;
    renderer->beginFrame(barColor);
    last_.replay(*renderer);
    renderer->endFrame();
    ++framesDrawn_;
    return true;
}

}  // namespace engine
