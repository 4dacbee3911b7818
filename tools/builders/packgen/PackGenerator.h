// Chooses the levels of one pack from the category bank.
//
// A level takes four categories (three and an "other" group on the odd-ones-out
// levels) that the pack's style allows at that point of the pack, then its
// decoys (cards of one category that another of the level also lists), then
// the rest of each group from cards that no other category of the level
// claims or avoids, picture cards first; the exact-cover rule proves the one
// split before a level is kept. Along a pack the categories get subtler: easy
// levels keep to plain categories of different families, medium levels bring
// near neighbours (a shared family, or members the other category avoids),
// hard levels use categories that look alike. Categories and cards are spread
// over the pack by favouring the least used ones, and no set of categories is
// used twice in the game. All choices come from a Random seeded by the pack, so
// the same bank always gives the same packs.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CategoryBank.h"
#include "PackPlan.h"
#include "PackRules.h"
#include "Random.h"

class PackGenerator {
public:
    explicit PackGenerator(const CategoryBank& bank);

    // Throws std::runtime_error when the bank cannot fill the pack. `usedSets`
    // holds the category sets of the packs made before; this pack's are added.
    std::vector<PuzzleLevel> generate(const PackSpec& packDef, std::set<std::vector<std::string>>& usedSets);

private:
    struct Progress;

    bool allowed(const PackSpec& packDef, double t, int category) const;
    bool nearPair(int a, int b) const;
    bool relationHolds(const PackSpec& packDef, double t, const std::vector<int>& cats) const;
    // Members of `category` that no other category of `cats` claims or avoids.
    std::vector<int> candidates(int category, const std::vector<int>& cats) const;
    int freeCount(int category, const std::vector<int>& cats, bool picturesOnly) const;
    int pictureCandidates(int category, const std::vector<int>& cats) const;
    bool fits(const std::vector<int>& cats, bool picturesOnly) const;
    bool sharesTooMuch(const std::vector<int>& cats, const Progress& progress) const;
    bool tryLevel(const PackSpec& packDef, double t, bool withOther, bool relaxed, Progress& progress, Random& random,
                  PuzzleLevel& out);
    std::vector<int> pickCards(std::vector<int> pool, int count, bool picturesOnly, int wordBudget,
                               const Progress& progress, Random& random) const;
    bool pickOther(const std::vector<int>& cats, const Progress& progress, Random& random, Group& out) const;
    // How many decoys a level at `t` of the pack holds.
    int decoyTarget(const PackSpec& packDef, double t) const;
    // `count` decoys for the level, as the cards each group takes from another
    // category of the level; false when the categories offer too few.
    bool pickDecoys(const std::vector<int>& cats, int count, bool picturesOnly, const Progress& progress,
                    Random& random, std::vector<std::vector<int>>& out) const;

    static std::pair<int, std::array<int, 4>> groupKey(const Group& group);

    const CategoryBank& bank_;
    std::vector<int> globalUses_;
    // Every group (category and cards) dealt in the game so far, and how often.
    std::map<std::pair<int, std::array<int, 4>>, int> groupUses_;
    // Card sets as bit rows, for the many fairness tests of the search.
    std::size_t words_;
    std::vector<std::vector<std::uint64_t>> members_, near_;
    std::vector<std::uint64_t> pictures_;
    // Near neighbours: a shared family, or three cards one avoids of the other.
    std::vector<std::vector<char>> nearPair_;
    // Cards that are members of both categories.
    std::vector<std::vector<int>> sharedMembers_;
    std::vector<bool> rhyme_, winter_;
    std::vector<int> otherPool_;
};
