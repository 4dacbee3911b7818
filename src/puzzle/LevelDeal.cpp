// The deal of a level's starting board and the choice of a hint: the two
// places where a level draws random numbers.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "puzzle/Level.h"

namespace {

// A deal that needs this many iterations is worth a line in the log.
constexpr int kPanicIterations = 100;

void removeFirst(std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) names.erase(it);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

int drawIndex(std::size_t size) { return engine::Random::range(0, static_cast<int>(size)); }

}  // namespace

void Level::randomizeState() {
    initLevel();
    const int boardSize = static_cast<int>(CurrentState.size());
    std::vector<std::string> result;
    result.reserve(CurrentState.size());
    std::vector<std::string> pool = CurrentState;
    const std::vector<int> locks = LockedList;
    const std::vector<std::string> lockedCards = getLockedListStrings();
    std::size_t nextLocked = 0;
    for (const std::string& name : lockedCards) removeFirst(pool, name);
    const bool keepLocks = keepsPreLockedCards();
    if (!pool.empty() && rows <= 0) throw std::out_of_range("level " + std::to_string(id) + " has no rows");

    for (int i = 0; !pool.empty(); ++i) {
        if (i >= kPanicIterations) engine::Log::warning("Panic!");
        const int p = static_cast<int>(result.size());
        // Drawn on every iteration, also when a locked position ignores it, so
        // that a fixed sequence of draws always gives the same board.
        const int k = drawIndex(pool.size());
        if (keepLocks && contains(locks, p)) {
            result.push_back(lockedCards.at(nextLocked++));
        } else {
            const std::string& card = pool.at(static_cast<std::size_t>(k));
            result.push_back(card);
            bool placed = true;
            if ((p + 1) % rows == 0) {
                // The card closes its column: never deal a column as its own group.
                const std::vector<std::string> dealtColumn(result.end() - rows, result.end());
                if (Column::CheckEqualLists(dealtColumn, solutionColumns.at(static_cast<std::size_t>(p / rows)).list)) {
                    result.pop_back();
                    placed = false;
                    if (p + 1 == rows * columns) {
                        // No other card is left for the last place: slip this one into
                        // the column before the last, which pushes that column's last
                        // card into the last column and fills the board.
                        const int d = engine::Random::range(0, rows);
                        const int at = std::clamp(p - d - rows, 0, static_cast<int>(result.size()));
                        result.insert(result.begin() + at, card);
                        placed = true;
                    }
                }
            }
            if (placed) pool.erase(pool.begin() + k);
        }
        if (i >= kMaxDealIterations - 1) break;
    }

    if (static_cast<int>(result.size()) < boardSize) {
        // Never hand the board a deal shorter than the level: the cards still
        // waiting go to the remaining places in order, pre-locked ones to their
        // own positions where those are still free.
        engine::Log::warning("Level " + std::to_string(id) + ": the deal stopped with " +
                             std::to_string(boardSize - static_cast<int>(result.size())) +
                             " cards unplaced; they are placed in order");
        std::size_t nextPool = 0;
        while (nextPool < pool.size() || nextLocked < lockedCards.size()) {
            const int p = static_cast<int>(result.size());
            const bool lockedPlace = keepLocks && contains(locks, p);
            if (nextLocked < lockedCards.size() && (lockedPlace || nextPool == pool.size())) {
                result.push_back(lockedCards[nextLocked++]);
            } else {
                result.push_back(pool[nextPool++]);
            }
        }
    }
    CurrentState = std::move(result);
}

std::optional<HintPair> Level::getHintPair() const {
    const std::vector<int> free = getFreeListInts(LockedList);
    if (free.empty()) return std::nullopt;
    const int a = free.at(static_cast<std::size_t>(drawIndex(free.size())));
    HintPair pair;
    pair.hint1 = CurrentState.at(static_cast<std::size_t>(a));

    auto group = std::find_if(solutionColumns.begin(), solutionColumns.end(),
                              [&](const Column& column) { return column.Contains(pair.hint1); });
    if (group == solutionColumns.end()) return std::nullopt;

    const int columnOfA = getColumnForIndex(a);
    std::vector<std::string> candidates = group->list;
    std::string last = pair.hint1;
    for (;;) {
        removeFirst(candidates, last);
        if (candidates.empty()) return pair;
        last = candidates.at(static_cast<std::size_t>(drawIndex(candidates.size())));
        auto b = std::find(CurrentState.begin(), CurrentState.end(), last);
        // The partner may be locked; it only has to lie in another column.
        if (b != CurrentState.end() && getColumnForIndex(static_cast<int>(b - CurrentState.begin())) != columnOfA) {
            pair.hint2 = last;
            return pair;
        }
    }
}
