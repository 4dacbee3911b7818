// What the cards of a board show: their word or their picture.
//
// Any value other than `image` counts as `text`, and a card without a picture
// shows its word in either mode.
#pragma once

enum class CardMode : int {
    text = 1,
    image = 2,
};
