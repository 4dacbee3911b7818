/*
 * Compares the grid layout's preferred height with the last one seen, resizes the rect on a
 * change, and asks for frames only while the two differ.
 */
#include "menus/UISetGridHeight.h"

void UISetGridHeight::start() { TakeComponents(); }

void UISetGridHeight::TakeComponents() {
    glg = gameObject().getComponent<engine::GridLayoutGroup>();
    rt = &gameObject();
}

void UISetGridHeight::UpdateRectTransform() {
    if (!glg || !rt) TakeComponents();
    if (!glg) return;
    float height = glg->preferredHeight();
    if (height != prevHeight && height > 0) {
        // A pivot y of 1 is the top edge, so the new height extends downward.
        rt->rect().pivot = {rt->rect().pivot.x, 1};
        rt->setSize({rt->rectSize().x, height});
    }
    // Remembered even when 0, so that needsFrames can settle.
    prevHeight = height;
}

bool UISetGridHeight::needsFrames() const {
    if (!glg || !rt) return true;
    float height = glg->preferredHeight();
    return height != prevHeight;
}

void UISetGridHeight::fields(engine::FieldVisitor& v) { v("glg", glg)("prevHeight", prevHeight)("rt", rt); }
