// One puzzle: its solution groups and, while it is played, the board.
//
// The board `CurrentState` holds rows x columns card names column after column:
// position p lies in board column p / rows at place p % rows. A board column is
// solved when it holds exactly the cards of its group, in any order; on hard
// levels it may instead hold any group no other column has claimed, which then
// moves (with its header) to that column's index. Solved columns lock and never
// unlock. A position, column or group outside the level, or a board position
// asked of a level without rows, is a lookup that cannot succeed and throws
// std::out_of_range; a swap checks its positions before it changes anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle/Column.h"
#include "puzzle/Difficulty.h"
#include "puzzle/HintPair.h"

class Level {
public:
    // Level number shown on the board.
    int id = 0;
    // Cards per board column (the pack file's "columns").
    int rows = 0;
    // Board columns, one per group (the pack file's "rows").
    int columns = 0;
    // Stored only.
    std::string label;
    // Stored only.
    int depends = 0;
    // Copied from the pack by the loader; 0 until then.
    Difficulty difficulty{};
    // Entry c is the solution of board column c; hard levels reorder it in play.
    std::vector<Column> solutionColumns;
    // Header key of each group; moves together with its group.
    std::vector<std::string> headers;
    std::vector<std::string> CurrentState;
    // One flag per board column.
    std::vector<bool> CurrentSolved;
    // Locked positions, ascending after every swap.
    std::vector<int> LockedList;
    bool SolvedAll = false;

    // The deal stops after this many steps: the loop ends on the game's board
    // sizes, this only guards against content that keeps it from ending.
    static constexpr int kMaxDealIterations = 500;

    // Positions that start locked on easy and medium levels.
    inline static const std::vector<int> simpleLockedList{0, 1, 2, 4, 5};

    // Board in solved order, nothing solved, the starting locks of the difficulty.
    void initLevel();
    // Deals the starting board: pre-locked cards in their solved places and no
    // column dealt holding its own group. Always leaves a full board.
    void randomizeState();
    // Two cards of one group in different columns, the first one unlocked;
    // none when every position is locked or the card belongs to no group.
    std::optional<HintPair> getHintPair() const;
    // On easy and medium a group locks only in its own column: the first
    // unsolved column that holds the whole group of another column, as
    // {that column, the group's own column}; none on hard, where any free
    // column takes a group.
    std::optional<std::pair<int, int>> misplacedGroup() const;

    std::string getCurrentByPos(int x, int y) const;
    int getIndByPos(int x, int y) const;
    int getColumnForIndex(int a) const;

    bool CheckSwapPlaces(int i, int j) const;
    // A player's swap with all its consequences; false (and no change) when
    // either position is locked.
    bool PlaySwapPlaces(int i, int j);
    void UpdateLockList();

    bool checkSolvedAll() const;
    bool checkSolvedColumn(int num) const;
    // The solved test of a player's swap, with the hard difficulty's group
    // switching: the first free group in ascending order wins.
    bool SolvedCheckFull(int column);
    bool checkSolvedPair(int num, int num2) const;
    void switchSolutionColumns(int col1, int col2);

    std::vector<std::string> getColumnStrings(int num) const;
    // The cards at the locked positions, in lock-list order.
    std::vector<std::string> getLockedListStrings() const;
    std::vector<int> getFreeListInts() const;
    std::vector<int> getFreeListInts(const std::vector<int>& lockedList) const;

    // Developer aid: logs "" followed by " , name" for each name.
    static void PrintStrings(const std::vector<std::string>& list);

private:
    bool isLocked(int position) const;
    // Easy and medium keep their pre-locked cards in place during the deal.
    bool keepsPreLockedCards() const;
};
