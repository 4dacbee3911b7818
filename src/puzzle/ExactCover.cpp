/*
 * Finds card splits by depth-first search with backtracking. cardSplits rejects impossible input,
 * then Search places one card per level of recursion, taking from room and split on the way down
 * and restoring both on the way back.
 */
#include "puzzle/ExactCover.h"

#include <bit>
#include <numeric>

namespace {

struct Search {
    const std::vector<std::uint32_t>& fits;
    std::vector<int> room;
    CardSplit split;
    std::vector<CardSplit> found;
    int limit;

    // Places the card with the fewest open groups first: a board of sixteen
    // cards is decided in a few dozen steps, whatever the order of the cards.
    void run() {
        if (static_cast<int>(found.size()) >= limit) return;
        // 33 exceeds the 32 possible groups, so even a card open to all of them is picked. A card
        // with no open group wins with 0, and the loop below then backtracks at once.
        int best = -1, bestOptions = 33;
        for (std::size_t c = 0; c < fits.size(); ++c) {
            if (split[c] >= 0) continue;
            const int options = std::popcount(open(fits[c]));
            if (options < bestOptions) {
                best = static_cast<int>(c);
                bestOptions = options;
            }
        }
        if (best < 0) {
            found.push_back(split);
            return;
        }
        // Clearing the lowest set bit visits groups in ascending order: 0b0110 gives 1, then 2.
        for (std::uint32_t groups = open(fits[best]); groups; groups &= groups - 1) {
            const int g = std::countr_zero(groups);
            --room[g];
            split[best] = g;
            run();
            split[best] = -1;
            ++room[g];
        }
    }

    std::uint32_t open(std::uint32_t groups) const {
        std::uint32_t out = 0;
        for (std::uint32_t rest = groups; rest; rest &= rest - 1) {
            const int g = std::countr_zero(rest);
            if (g < static_cast<int>(room.size()) && room[g] > 0) out |= std::uint32_t{1} << g;
        }
        return out;
    }
};

}  // namespace

std::vector<CardSplit> cardSplits(const std::vector<std::uint32_t>& fits, const std::vector<int>& sizes, int limit) {
    if (limit <= 0 || sizes.size() > 32) return {};
    // The sum runs in long long so that large sizes cannot overflow an int. No cards and no sizes
    // pass, and give one empty split.
    if (std::accumulate(sizes.begin(), sizes.end(), 0LL) != static_cast<long long>(fits.size())) return {};
    Search search{fits, sizes, CardSplit(fits.size(), -1), {}, limit};
    search.run();
    return search.found;
}
