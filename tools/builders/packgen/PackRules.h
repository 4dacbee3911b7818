// The rules a generated pack must keep, as free functions over plain data.
// The generator writes nothing unless every one of them holds:
//
// - a level is four groups of four cards, sixteen different names;
// - a group with a category holds four of its members;
// - the level's sixteen cards split into its groups in exactly one way, a card
//   fitting a category the bank lists it in or avoids it by, and the "other"
//   group when it fits none of the level's categories (the exact-cover rule:
//   a card may fit two groups, a decoy, when the others leave it one place);
// - an "other" group holds four cards of the bank (members of some category)
//   that no category of the level claims or avoids and that do not share a
//   category of the bank among three of them;
// - a pack has its planned number of levels and at least 70% picture cards,
//   and no two of its levels share more than two categories;
// - no two levels of the whole game are the same set of groups, nor the same
//   set of categories.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "CategoryBank.h"
#include "PackPlan.h"
#include "puzzle/ExactCover.h"

struct Group {
    int category = -1;  // -1: the "other" group
    std::array<int, 4> cards{};
};

struct PuzzleLevel {
    std::array<Group, 4> groups;
};

// One group of a level of any shape, as the fairness rule reads it; the
// content check builds these from the shipped pack files.
struct CardGroup {
    int category = -1;  // -1: the "other" group
    std::vector<int> cards;
};

// Whether the level has exactly one solution by the bank: every rule of the
// list above that is about one level, except its shape.
std::vector<std::string> fairnessFaults(const CategoryBank& bank, const std::vector<CardGroup>& groups);
std::vector<std::string> levelFaults(const CategoryBank& bank, const PuzzleLevel& level);

// The level's cards in group order, the split the level means, and the first
// two splits the exact-cover rule finds.
struct LevelSplits {
    std::vector<int> cards;
    CardSplit intended;
    std::vector<CardSplit> splits;
};
LevelSplits levelSplits(const CategoryBank& bank, const std::vector<CardGroup>& groups);
// Cards the bank lists as members of their own category and of another
// category of the level: the decoys a player must reason past.
int decoyCount(const CategoryBank& bank, const std::vector<CardGroup>& groups);
// The curve of a pack: its decoys by difficulty (none on easy packs, one at
// least in most medium levels and on average, two on average on hard packs),
// its least number of categories, a subtlety that rises from the first ten
// levels to the middle and the last ten, the first easy levels without a
// category twice, and on medium and hard packs a plain group beside a subtle
// one in every level.
std::vector<std::string> curveFaults(const CategoryBank& bank, const PackSpec& packDef,
                                     const std::vector<PuzzleLevel>& levels);
// Past the easy pack a level holds a way in and a puzzle: one group that is
// plain (bank level 1 or 2) and takes part in no decoy, and one that is subtle
// (level 3, or the odd ones out) or takes part in one. Empty when it does.
std::string wayInFault(const CategoryBank& bank, const PuzzleLevel& level);
std::vector<std::string> packFaults(const CategoryBank& bank, const PackSpec& packDef,
                                    const std::vector<PuzzleLevel>& levels);
// Faults across all packs, in the order of gamePacks().
std::vector<std::string> gameFaults(const CategoryBank& bank, const std::vector<std::vector<PuzzleLevel>>& packs);

double pictureShare(const CategoryBank& bank, const std::vector<PuzzleLevel>& levels);

// How hard a level reads: the mean bank level of its categories (the odd ones
// out count as 2) plus half a point for each decoy.
double levelSubtlety(const CategoryBank& bank, const PuzzleLevel& level);
int levelDecoys(const CategoryBank& bank, const PuzzleLevel& level);

// The figures of a pack that its rules speak about.
struct PackMeasures {
    double decoysPerLevel = 0;
    double levelsWithDecoy = 0;  // share of the levels
    int categories = 0;
    // Mean subtlety of the first, middle and last ten levels.
    std::array<double, 3> subtlety{};
};
PackMeasures measurePack(const CategoryBank& bank, const std::vector<PuzzleLevel>& levels);
// The most times one four-card group (its header and its cards) recurs in the game.
int mostRepeatedGroup(const CategoryBank& bank, const std::vector<std::vector<PuzzleLevel>>& packs);
// The category keys of a level, sorted, "other" included: equal for two levels
// that would feel like the same puzzle.
std::vector<std::string> categorySet(const CategoryBank& bank, const PuzzleLevel& level);
std::string headerKey(const CategoryBank& bank, const Group& group);
