/*
 * Registers callbacks for three engine phases: the canvas mapping is refreshed first, then
 * registered grids are laid out, then the frame is recorded and perhaps drawn. record() turns the
 * collected canvas items into a draw list, and render() compares that list with last_ to decide
 * whether the renderer has work. Grids and redraw_ feed nextWake(), which is handed to the engine
 * along with the layout callback.
 */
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
    // This callback and the render one capture this, so the object must stay at one address while
    // the engine can call them.
    e.addSystem(
        Engine::Phase::Late, [this] { layout(); }, [this] { return nextWake(); });
    e.addSystem(Engine::Phase::Render, [this] { render(); });
}

void UISystem::addGrid(GridLayoutGroup& grid) {
    // Removing first keeps a grid from being listed twice; adding it again moves it to the end of
    // the layout order.
    removeGrid(grid);
    grids_.emplace_back(&grid);
}

void UISystem::removeGrid(GridLayoutGroup& grid) {
    std::erase_if(grids_, [&](const Ref<GridLayoutGroup>& g) { return !g || g.get() == &grid; });
}

double UISystem::nextWake() const {
    if (redraw_) return 0;
    for (const Ref<GridLayoutGroup>& g : grids_)
        if (const GridLayoutGroup* grid = g.get(); grid && grid->isActiveAndEnabled() && grid->needsLayout()) return 0;
    return Engine::kForever;
}

UISystem& UISystem::get() { return Engine::current().service<UISystem>(); }

void UISystem::layout() {
    // Walks a copy, so a grid that registers or leaves during a layout cannot invalidate the loop.
    std::vector<Ref<GridLayoutGroup>> snapshot = grids_;
    for (const Ref<GridLayoutGroup>& g : snapshot)
        if (GridLayoutGroup* grid = g.get(); grid && grid->isActiveAndEnabled())
            Engine::guard("layout", grid, [&] { grid->layoutIfDirty(); });
    std::erase_if(grids_, [](const Ref<GridLayoutGroup>& g) { return !g; });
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
        // Consecutive items with the same clip share one push. The old clip is popped before a new
        // one is pushed, so clips never nest here.
        if (item.clipped != clipped || (clipped && !(item.clip == clip))) {
            if (clipped) list.popClip();
            if (item.clipped) list.pushClip(worldToScreenRect(screen, item.clip));
            clipped = item.clipped;
            clip = item.clip;
        }
        Engine::guard("drawing", item.graphic, [&] { item.graphic->draw(ctx); });
    }
    // Leaves pushes and pops balanced, and the focus ring below unclipped.
    if (clipped) list.popClip();

    EventSystem* events = EventSystem::current();
    GameObject* focused = events && events->focusVisible() ? events->focused() : nullptr;
    if (focused && focused->activeInHierarchy()) {
        // A light ring between two dark halos reads on every button colour,
        // the gold ones and the white cards included.
        Rect r = worldToScreenRect(screen, focused->worldRect());
        float t = std::max(3.0f, 10 * screen.scale);
        float h = std::max(2.0f, 5 * screen.scale);
        // Four strips just outside the box. The top and bottom ones include the corners and the
        // side ones do not, so a translucent colour is not laid down twice there.
        auto ring = [&](Rect box, float w, Color c) {
            list.fill({box.x - w, box.y - w, box.w + 2 * w, w}, c, 0);
            list.fill({box.x - w, box.y + box.h, box.w + 2 * w, w}, c, 0);
            list.fill({box.x - w, box.y, w, box.h}, c, 0);
            list.fill({box.x + box.w, box.y, w, box.h}, c, 0);
        };
        // At scale 1, h is 5 and t is 10: dark from 0 to 5 outside the control, light from 5 to
        // 15, dark from 15 to 20. At scale 0.2 the minimums of 2 and 3 apply.
        ring(r, h, focusHalo);
        Rect inner{r.x - h, r.y - h, r.w + 2 * h, r.h + 2 * h};
        ring(inner, t, focusColor);
        Rect outer{inner.x - t, inner.y - t, inner.w + 2 * t, inner.h + 2 * t};
        ring(outer, h, focusHalo);
    }
}

bool UISystem::render() {
    DrawList list;
    record(list);
    Renderer* renderer = Media::renderer();
    const Screen& screen = Engine::current().screen();
    bool resized = screen.width != lastWidth_ || screen.height != lastHeight_;
    // Must be worked out before the move below replaces the frame being compared against.
    bool changed = redraw_ || resized || !(list == last_);
    last_ = std::move(list);
    if (!renderer) return false;
    bool invalidated = renderer->takeInvalidated();
    if (!changed && !invalidated) return false;
    // Cleared only once a frame is really going to be drawn, so a request made while there is no
    // renderer stays pending.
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
