// What a card needs from the board it lies on while it is being picked up:
// where a picked-up card floats, whether another drag is already on, and
// whom to tell that it was picked up. The board's controller implements it
// and is handed to each card at wiring; a card without one is not dragged.
#pragma once

namespace engine {
class GameObject;
}
class UICard;

class CardDragHost {
public:
    virtual ~CardDragHost() = default;
    // The object a picked-up card floats under, above the grid.
    virtual engine::GameObject* dragLayer() = 0;
    virtual bool dragInProgress() const = 0;
    // `floating` now follows the pointer; `placeHolder`, its copy, holds its place.
    virtual void cardPickedUp(UICard& floating, UICard& placeHolder) = 0;
};
