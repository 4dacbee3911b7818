// Where the board's cards sit: sixteen cards in four columns of four, centred
// on the canvas. The board screen is built from these figures, and pointer
// input aimed at a board position (the tests' drags) uses the same ones.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

namespace scenes::board {

inline constexpr int kColumns = 4;
inline constexpr int kRows = 4;
inline constexpr float kCard = 232;
inline constexpr float kGap = 22;
inline constexpr float kBoardTop = 1560;  // world y of the top edge of the first row
inline constexpr float kColumnHeight = kRows * kCard + (kRows - 1) * kGap;
// A header is no wider than its cards, so that neighbouring headers stand a
// card gap apart and two long ones never read as one phrase.
inline constexpr float kHeaderWidth = kCard;

constexpr float columnCentre(int c) {
    const float width = kColumns * kCard + (kColumns - 1) * kGap;
    return (engine::Canvas::kReferenceWidth - width) / 2 + kCard / 2 + c * (kCard + kGap);
}

// Centre of board position p (column after column, top to bottom) in world units.
constexpr engine::Vec2 cardCentre(int p) {
    int column = p / kRows, row = p % kRows;
    return {columnCentre(column), kBoardTop - row * (kCard + kGap) - kCard / 2};
}

}  // namespace scenes::board
