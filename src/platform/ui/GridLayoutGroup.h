// Lays its object's children out in a grid of equal cells: rows from the
// top, left to right, in sibling order; inactive children take no cell.
//
// Children are placed once per frame (Late phase) when the layout is dirty:
// setDirty() was called, or its settings or its set of active children
// changed since the last placement. A placed child is anchored at the
// grid's top-left corner and sized to the cell; its pivot is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Padding&, const Padding&) = default;
};

std::string toString(const Padding& p);

class GridLayoutGroup : public ComponentOf<GridLayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    Constraint constraint = Constraint::FixedColumnCount;
    int constraintCount = 2;  // columns, for FixedColumnCount
    // Where the block of cells sits when it is smaller than the grid's rect.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Columns in use: the fixed count, or as many as fit the rect's width.
    int columnCount() const;
    int rowCount() const;
    int activeChildCount() const;
    // Height the rows need, padding included (the padding alone with no child).
    float preferredHeight() const;
    float preferredWidth() const;

    void setDirty() { dirty_ = true; }
    bool layoutIfDirty();
    // Whether layoutIfDirty() would place the children again.
    bool needsLayout() const { return dirty_ || !(signature() == last_); }
    // Places every active child now.
    void layout();

    void onEnable() override;
    void onDisable() override;
    void fields(FieldVisitor& v) override;

private:
    struct Signature {
        std::vector<const GameObject*> children;
        Vec2 cellSize, spacing, size;
        Padding padding;
        Constraint constraint;
        int constraintCount;
        TextAnchor childAlignment;
        bool operator==(const Signature&) const = default;
    };
    Signature signature() const;
    std::vector<GameObject*> activeChildren() const;
    bool dirty_ = true;
    Signature last_;
};

}  // namespace engine
