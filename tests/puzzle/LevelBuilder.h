// Small levels for the puzzle tests: groups given as lists, or a grid of
// distinct names ("a0" .. "a3" for group 0, "b0" .. for group 1, ...).
#pragma once

#include <string>
#include <vector>

#include "puzzle/Level.h"

namespace puzzletest {

using Names = std::vector<std::string>;

inline Level makeLevel(Difficulty difficulty, const std::vector<Names>& groups) {
    Level level;
    level.id = 7;
    level.difficulty = difficulty;
    level.columns = static_cast<int>(groups.size());
    level.rows = groups.empty() ? 0 : static_cast<int>(groups.front().size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        level.solutionColumns.emplace_back(groups[g]);
        level.headers.push_back("header" + std::to_string(g));
    }
    level.initLevel();
    return level;
}

inline std::vector<Names> gridGroups(int rows, int columns) {
    std::vector<Names> groups;
    for (int c = 0; c < columns; ++c) {
        Names group;
        for (int r = 0; r < rows; ++r) group.push_back(std::string(1, char('a' + c)) + std::to_string(r));
        groups.push_back(group);
    }
    return groups;
}

inline Level makeGridLevel(Difficulty difficulty, int rows, int columns) {
    return makeLevel(difficulty, gridGroups(rows, columns));
}

// Board given column after column, e.g. {{"a0", "b1"}, {"b0", "a1"}}.
inline void setBoard(Level& level, const std::vector<Names>& boardColumns) {
    level.CurrentState.clear();
    for (const Names& column : boardColumns) {
        level.CurrentState.insert(level.CurrentState.end(), column.begin(), column.end());
    }
}

}  // namespace puzzletest
