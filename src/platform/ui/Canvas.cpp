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
    if (pixelWidth <= 0 || pixelHeight <= 0) return m;
    float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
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
    r.anchoredPosition = {kReferenceWidth / 2, kReferenceHeight / 2};
    r.localScale = {1, 1, 1};
}

namespace {

void collectFrom(GameObject& object, bool clipped, Rect clip, std::vector<CanvasItem>& out) {
    if (!object.activeInHierarchy()) return;
    Mask* mask = object.getComponent<Mask>();
    bool masking = mask && mask->isActiveAndEnabled();
    for (Graphic* g : object.getComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        out.push_back({g, clipped, clip, !masking || mask->showMaskGraphic});
    }
    if (masking) {
        Rect own = object.worldRect();
        clip = clipped ? clip.intersect(own) : own;
        clipped = true;
    }
    for (GameObject* child : object.children()) collectFrom(*child, clipped, clip, out);
}

}  // namespace

std::vector<CanvasItem> Canvas::collect() {
    std::vector<CanvasItem> out;
    for (GameObject* root : Engine::current().roots()) {
        Canvas* canvas = root->getComponent<Canvas>();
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
