// What a card needs from the board it lies on while it is dragged: where a
// picked-up card floats, whether another drag is already on, and whom to tell
// that it was picked up and how its drag ended. The board's controller
// implements it and is handed to each card at wiring; a card without one is
// not dragged.
//
// A floating card reports the end of its drag exactly once: let go by its
// pointer, or lost (hidden or destroyed while still held, or its pointer
// taken away).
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
    // The pointer let go of `floating`: it lands where it is.
    virtual void cardDropped(UICard& floating) = 0;
    // `floating` was hidden or destroyed while still held, or its pointer was
    // cancelled: it goes back.
    virtual void cardLost(UICard& floating) = 0;
};
