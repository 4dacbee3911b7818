/*
 * Keeps the state of one board: where the cards lie, which columns are solved and which positions
 * are locked. CurrentState is a flat list, column after column, and initLevel must fill it and
 * size CurrentSolved before a swap is played. PlaySwapPlaces then drives the rest: it swaps two
 * cards, judges both touched columns, locks the solved ones and tests the whole board. On hard
 * levels judging a column may trade groups between columns, so solutionColumns and headers can
 * change during play.
 */
#include "puzzle/Level.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"

namespace {

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void Level::initLevel() {
    CurrentState.clear();
    for (const Column& group : solutionColumns) {
        CurrentState.insert(CurrentState.end(), group.list.begin(), group.list.end());
    }
    // A negative column count would turn into a huge size when cast, so it is raised to zero.
    CurrentSolved.assign(static_cast<std::size_t>(std::max(columns, 0)), false);
    // The flags start as unsolved although the cards now lie in solution order; they are updated
    // by swaps.
    SolvedAll = false;
    LockedList.clear();
    if (keepsPreLockedCards()) LockedList = simpleLockedList;
}

std::string Level::getCurrentByPos(int x, int y) const {
    const int position = getIndByPos(x, y);
    if (position < 0 || position >= static_cast<int>(CurrentState.size())) {
        throw std::out_of_range("level " + std::to_string(id) + ": place " + std::to_string(x) + " of column " +
                                std::to_string(y) + " is outside the board");
    }
    return CurrentState[static_cast<std::size_t>(position)];
}

// With 4 rows, place 2 of column 3 is position 14; getColumnForIndex turns it back with 14 / 4 =
// 3.
int Level::getIndByPos(int x, int y) const { return x + y * rows; }

int Level::getColumnForIndex(int a) const {
    if (rows <= 0) throw std::out_of_range("level " + std::to_string(id) + " has no rows");
    return a / rows;
}

// Tests locks alone: a position outside the board is not in the list and passes here, and
// PlaySwapPlaces checks the range itself.
bool Level::CheckSwapPlaces(int i, int j) const { return !isLocked(i) && !isLocked(j); }

bool Level::PlaySwapPlaces(int i, int j) {
    // A locked card is an ordinary refusal, reported as false; a position outside the board
    // throws. Both happen before anything changes.
    if (!CheckSwapPlaces(i, j)) return false;
    const int size = static_cast<int>(CurrentState.size());
    if (i < 0 || i >= size || j < 0 || j >= size) {
        throw std::out_of_range("level " + std::to_string(id) + ": swap of " + std::to_string(i) + " and " +
                                std::to_string(j) + " is outside the board of " + std::to_string(size));
    }
    const int columnOfI = getColumnForIndex(i);
    const int columnOfJ = getColumnForIndex(j);

    std::swap(CurrentState[static_cast<std::size_t>(i)], CurrentState[static_cast<std::size_t>(j)]);
    // The column of i is judged first, so on a hard level it wins a group that
    // both touched columns could claim.
    const bool solvedI = SolvedCheckFull(columnOfI);
    // Stored before the other column is judged, because SolvedCheckFull skips groups whose column
    // is flagged solved; otherwise the second column could trade away the group just won.
    CurrentSolved.at(static_cast<std::size_t>(columnOfI)) = solvedI;
    const bool solvedJ = SolvedCheckFull(columnOfJ);
    CurrentSolved.at(static_cast<std::size_t>(columnOfJ)) = solvedJ;
    // Locks follow from the flags, so both flags must be final by now. SolvedAll is worked out
    // from the cards, not from the flags.
    UpdateLockList();
    SolvedAll = checkSolvedAll();
    return true;
}

void Level::UpdateLockList() {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int position = r + c * rows;
            // Positions are added and never taken out, so a solved column stays fixed. With 4
            // rows, solving column 2 locks 8 to 11; positions locked beforehand are not added
            // twice.
            if (CurrentSolved.at(static_cast<std::size_t>(c)) && !isLocked(position)) LockedList.push_back(position);
        }
    }
    // The loop above goes row by row across the columns, so the additions need sorting.
    std::sort(LockedList.begin(), LockedList.end());
}

bool Level::checkSolvedAll() const {
    for (int c = 0; c < columns; ++c) {
        if (!checkSolvedColumn(c)) return false;
    }
    return true;
}

bool Level::checkSolvedColumn(int num) const {
    return Column::CheckEqual(getColumnStrings(num), solutionColumns.at(static_cast<std::size_t>(num)));
}

bool Level::SolvedCheckFull(int column) {
    // The column's own group comes first, so no groups are traded when the cards already match it.
    if (checkSolvedColumn(column)) return true;
    if (difficulty != Difficulty::hard) return false;
    for (int num2 = 0; num2 < columns; ++num2) {
        // A group already claimed by a solved column is not up for grabs.
        if (num2 == column || CurrentSolved.at(static_cast<std::size_t>(num2))) continue;
        if (checkSolvedPair(column, num2)) {
            // The trade brings the matching group under this column and sends its former group,
            // with the header, to num2. If column 0 holds the cards of group 2, groups 0 and 2
            // change places and no card moves.
            switchSolutionColumns(column, num2);
            return true;
        }
    }
    return false;
}

std::optional<std::pair<int, int>> Level::misplacedGroup() const {
    // On a hard level a column filled with another's group claims it by a trade, so there is
    // nothing to report.
    if (difficulty == Difficulty::hard || rows <= 0) return std::nullopt;
    for (int c = 0; c < columns; ++c) {
        if (CurrentSolved.at(static_cast<std::size_t>(c))) continue;
        // Returns {column, group} for the lowest unsolved column that holds all the cards of
        // another column's group.
        for (int g = 0; g < columns; ++g)
            if (g != c && checkSolvedPair(c, g)) return std::pair{c, g};
    }
    return std::nullopt;
}

bool Level::checkSolvedPair(int num, int num2) const {
    return Column::CheckEqual(getColumnStrings(num), solutionColumns.at(static_cast<std::size_t>(num2)));
}

void Level::switchSolutionColumns(int col1, int col2) {
    // Both indexes are checked against all three lists before the first swap, so a throw leaves
    // groups, headers and flags in step.
    for (int col : {col1, col2}) {
        if (col < 0 || static_cast<std::size_t>(col) >= solutionColumns.size() ||
            static_cast<std::size_t>(col) >= headers.size() || static_cast<std::size_t>(col) >= CurrentSolved.size()) {
            throw std::out_of_range("level " + std::to_string(id) + " has no group " + std::to_string(col));
        }
    }
    const auto a = static_cast<std::size_t>(col1);
    const auto b = static_cast<std::size_t>(col2);
    std::swap(solutionColumns[a], solutionColumns[b]);
    std::swap(headers[a], headers[b]);
    // The flags travel with their groups. In a trade made by SolvedCheckFull the claiming column
    // receives false, as num2 was unsolved, until PlaySwapPlaces stores the result.
    const bool solvedA = CurrentSolved[a];
    CurrentSolved[a] = CurrentSolved[b];
    CurrentSolved[b] = solvedA;
}

std::vector<std::string> Level::getColumnStrings(int num) const {
    // Computed in long long so that the product cannot overflow an int. The range is half open:
    // column 2 with 4 rows covers 8 up to, but not including, 12.
    const long long first = static_cast<long long>(num) * rows;
    const long long end = first + rows;
    if (num < 0 || rows < 0 || end > static_cast<long long>(CurrentState.size())) {
        throw std::out_of_range("level " + std::to_string(id) + ": column " + std::to_string(num) +
                                " is outside the board");
    }
    return {CurrentState.begin() + first, CurrentState.begin() + end};
}

std::vector<std::string> Level::getLockedListStrings() const {
    std::vector<std::string> cards;
    cards.reserve(LockedList.size());
    for (int position : LockedList) {
        // initLevel copies simpleLockedList without a range check, so a bad position is caught
        // here before it is used as an index.
        if (position < 0 || position >= static_cast<int>(CurrentState.size())) {
            throw std::out_of_range("level " + std::to_string(id) + ": locked position " + std::to_string(position) +
                                    " is outside the board of " + std::to_string(CurrentState.size()));
        }
        cards.push_back(CurrentState[static_cast<std::size_t>(position)]);
    }
    return cards;
}

std::vector<int> Level::getFreeListInts() const { return getFreeListInts(LockedList); }

// Takes the lock list as an argument, so a caller can ask about locks other than the level's
// current ones; the free positions come out in ascending order.
std::vector<int> Level::getFreeListInts(const std::vector<int>& lockedList) const {
    std::vector<int> free;
    const int size = static_cast<int>(CurrentState.size());
    for (int position = 0; position < size; ++position) {
        if (!contains(lockedList, position)) free.push_back(position);
    }
    return free;
}

void Level::PrintStrings(const std::vector<std::string>& list) {
    std::string line;
    for (const std::string& name : list) line += " , " + name;
    engine::Log::info(line);
}

bool Level::isLocked(int position) const { return contains(LockedList, position); }

// Names the two members instead of excluding hard, so a stored value outside the enum starts
// without locks.
bool Level::keepsPreLockedCards() const { return difficulty == Difficulty::easy || difficulty == Difficulty::medium; }
