/*
 * Fits the fixed canvas area into the window and flattens the trees under the active canvas roots
 * into one list of graphics. The list is in drawing order and each entry carries the clip of the
 * masks above it, so drawing can run through it forwards and the pointer raycast backwards.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UISystem.h"

namespace engine {

ScreenMapping Canvas::mappingFor(int pixelWidth, int pixelHeight) {
    ScreenMapping m;
    // A window without area gets the default mapping with scale 1, not a scale of zero or less.
    if (pixelWidth <= 0 || pixelHeight <= 0) return m;
    float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    // The tighter side decides. A 1080 × 2400 window gives min(1, 1.25) = 1, and the spare 480
    // pixels of height become an offset of 240 at each end.
    m.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    m.offset = {(w - kReferenceWidth * m.scale) / 2, (h - kReferenceHeight * m.scale) / 2};
    return m;
}

void Canvas::updateScreen(Screen& screen) {
    ScreenMapping m = mappingFor(screen.width, screen.height);
    screen.scale = m.scale;
    screen.offset = m.offset;
}

void Canvas::awake() {
    UISystem::get();
    fitRoot();
}

void Canvas::fitRoot() {
    GameObject& root = gameObject();
    if (root.parent()) return;
    RectTransform& r = root.rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {kReferenceWidth, kReferenceHeight};
    // With the pivot in the middle, a centre at (540, 960) puts the lower left corner at (0, 0).
    r.anchoredPosition = {kReferenceWidth / 2, kReferenceHeight / 2};
    r.localScale = {1, 1, 1};
}

namespace {

// Called for the children of active objects only, so that the object's own
// switch decides: asking for its whole chain at every level walked the tree
// once per object in every frame.
void collectFrom(GameObject& object, bool clipped, Rect clip, std::vector<CanvasItem>& out) {
    if (!object.alive() || !object.activeSelf()) return;
    // One pass over the components, with no list made: this runs for every
    // shown object in every frame.
    Mask* mask = nullptr;
    // Marks where this object's own graphics begin, so that hiding them below leaves those of
    // earlier objects alone.
    const std::size_t first = out.size();
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.component(i);
        if (!c.alive()) continue;
        if (auto* g = dynamic_cast<Graphic*>(&c)) {
            if (g->enabled()) out.push_back({g, clipped, clip, true});
        } else if (!mask) {
            // The first living Mask decides, even when it is disabled; a later one on the same
            // object is not looked at.
            mask = dynamic_cast<Mask*>(&c);
        }
    }
    bool masking = mask && mask->enabled();
    if (masking && !mask->showMaskGraphic)
        for (std::size_t i = first; i < out.size(); ++i) out[i].showsGraphic = false;
    if (masking) {
        Rect own = object.worldRect();
        // The object's own graphics were listed with the outer clip; the narrower one reaches its
        // children only. Nested masks intersect: x from 0 to 100 and from 50 to 150 leaves 50 to
        // 100.
        clip = clipped ? clip.intersect(own) : own;
        clipped = true;
    }
    for (int i = 0; i < object.childCount(); ++i) collectFrom(object.child(i), clipped, clip, out);
}

}  // namespace

std::vector<CanvasItem> Canvas::collect() {
    std::vector<CanvasItem> out;
    for (GameObject* root : Engine::current().roots()) {
        Canvas* canvas = root->getComponent<Canvas>();
        // Only a Canvas on a root object is asked. One further down is walked through like any
        // other object, whatever its own switch says.
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        collectFrom(*root, false, {}, out);
    }
    return out;
}

Canvas* Canvas::topmost() {
    Canvas* top = nullptr;
    for (GameObject* root : Engine::current().roots())
        if (Canvas* c = root->getComponent<Canvas>(); c && c->isActiveAndEnabled()) top = c;
    return top;
}

}  // namespace engine
