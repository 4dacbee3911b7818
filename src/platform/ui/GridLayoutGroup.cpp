/*
 * Computes the grid's columns, rows and preferred size from its settings and active children, and
 * writes each child's anchors, size and position. While enabled the grid is registered with the UI
 * system. layoutIfDirty() compares a fresh signature of all layout inputs with the one stored by
 * the last layout(), so direct changes to the public fields are noticed without setDirty().
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"

namespace engine {

std::string toString(const Padding& p) {
    return "(" + std::to_string(p.left) + ", " + std::to_string(p.right) + ", " + std::to_string(p.top) + ", " +
           std::to_string(p.bottom) + ")";
}

std::vector<GameObject*> GridLayoutGroup::activeChildren() const {
    std::vector<GameObject*> out;
    for (GameObject* c : gameObject().children())
        if (c->activeSelf()) out.push_back(c);
    return out;
}

int GridLayoutGroup::activeChildCount() const { return static_cast<int>(activeChildren().size()); }

int GridLayoutGroup::columnCount() const {
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    float width = gameObject().rectSize().x - padding.left - padding.right;
    float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // n columns need n cells but only n - 1 gaps, so one spacing is added to the width before
    // dividing: width 320, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact
    // fit from being rounded down a column, and at least one column is returned, so callers can
    // divide by it.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)));
}

int GridLayoutGroup::rowCount() const {
    int n = activeChildCount();
    int cols = columnCount();
    // Rounds up, so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3 rows,
    // and no children give 0.
    return (n + cols - 1) / cols;
}

float GridLayoutGroup::preferredHeight() const {
    int rows = rowCount();
    float cells = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    return padding.top + padding.bottom + cells;
}

float GridLayoutGroup::preferredWidth() const {
    // Columns that no child reaches add no width: 2 children in a 5-column grid ask for 2 cells
    // and one gap.
    int cols = std::min(columnCount(), std::max(1, activeChildCount()));
    if (activeChildCount() == 0) return padding.left + padding.right;
    return padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x;
}

GridLayoutGroup::Signature GridLayoutGroup::signature() const {
    Signature s;
    // Children are compared by pointer and in order, so reordering siblings also calls for a new
    // layout.
    for (GameObject* c : activeChildren()) s.children.push_back(c);
    s.cellSize = cellSize;
    s.spacing = spacing;
    s.size = gameObject().rectSize();
    s.padding = padding;
    s.constraint = constraint;
    s.constraintCount = constraintCount;
    s.childAlignment = childAlignment;
    return s;
}

void GridLayoutGroup::onEnable() { UISystem::get().addGrid(*this); }

void GridLayoutGroup::onDisable() {
    // The service is looked up rather than assumed, so a grid can be disabled when there is no UI
    // system.
    if (auto* ui = Engine::current().findService<UISystem>()) ui->removeGrid(*this);
}

bool GridLayoutGroup::layoutIfDirty() {
    Signature now = signature();
    if (!dirty_ && now == last_) return false;
    layout();
    return true;
}

void GridLayoutGroup::layout() {
    last_ = signature();
    dirty_ = false;
    std::vector<GameObject*> kids = activeChildren();
    int cols = columnCount();
    int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
    int usedCols = std::min<int>(cols, static_cast<int>(kids.size()));
    Vec2 size = gameObject().rectSize();
    float blockW = usedCols > 0 ? usedCols * cellSize.x + (usedCols - 1) * spacing.x : 0;
    float blockH = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    // Free space goes negative when the block is larger than the padded rect; any alignment
    // fraction above 0 then shifts the start outwards past the padding.
    float freeW = size.x - padding.left - padding.right - blockW;
    float freeH = size.y - padding.top - padding.bottom - blockH;
    float startX = padding.left + freeW * horizontalFraction(childAlignment);
    float startY = padding.top + freeH * verticalFraction(childAlignment);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        RectTransform& r = kids[i]->rect();
        r.anchorMin = r.anchorMax = {0, 1};
        r.sizeDelta = cellSize;
        float left = startX + col * (cellSize.x + spacing.x);
        float top = startY + row * (cellSize.y + spacing.y);
        // Anchored positions count upwards from the top edge, hence the minus sign, and refer to
        // the pivot rather than the cell's corner. With a start of 0, cells of 100, spacing 10 and
        // a centred pivot, the child in column 1, row 1 lands at (160, -160).
        r.anchoredPosition = {left + cellSize.x * r.pivot.x, -(top + cellSize.y * (1 - r.pivot.y))};
    }
}

void GridLayoutGroup::fields(FieldVisitor& v) {
    v("cellSize", cellSize)("spacing", spacing)("padding", padding)("constraint", constraint)(
        "constraintCount", constraintCount)("childAlignment", childAlignment);
}

}  // namespace engine
