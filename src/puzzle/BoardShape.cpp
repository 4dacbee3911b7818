/*
 * Compares the declared column and row counts with the board, then counts the cards each group
 * really holds, and words the first mismatch for a reader of the pack file.
 */
#include "puzzle/BoardShape.h"

#include "puzzle/Level.h"

std::string boardMisfit(const Level& level) {
    if (level.columns != kBoardColumns)
        return std::to_string(level.columns) + " groups (\"rows\") for a board of " + std::to_string(kBoardColumns) +
               " columns";
    if (level.rows != kBoardRows)
        return "groups of " + std::to_string(level.rows) + " cards (\"columns\") for board columns of " +
               std::to_string(kBoardRows);
    // Groups are numbered from one in the message: a short first group reads "row1".
    for (std::size_t g = 0; g < level.solutionColumns.size(); ++g) {
        std::size_t cards = level.solutionColumns[g].list.size();
        if (cards != static_cast<std::size_t>(kBoardRows))
            return "row" + std::to_string(g + 1) + " holds " + std::to_string(cards) + " cards instead of " +
                   std::to_string(kBoardRows);
    }
    return "";
}
