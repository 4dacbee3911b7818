// The board the game shows: four columns of four cards, one column per group.
// A level is playable only when its groups fill exactly that board. The loader
// refuses every other level, so the play controller, the shuffle and the hint
// never meet cards without a widget or widgets without a card.
#pragma once

#include <string>

class Level;

inline constexpr int kBoardColumns = 4;
inline constexpr int kBoardRows = 4;

// Why the level's groups do not fit the board, "" when they do.
std::string boardMisfit(const Level& level);
