// The exact-cover rule of a level: in how many ways its cards split into its
// groups, each group taking exactly its number of cards and each card going
// to a group it fits. A fair level splits in exactly one way; a card that
// fits two groups (a decoy) is fine as long as the others leave it one place.
//
// The generator proves each level with it before writing a pack, and the
// content check proves the shipped packs again: one solver for both.
#pragma once

#include <cstdint>
#include <vector>

// One way to split: for each card, the group it goes to.
using CardSplit = std::vector<int>;

// The splits of `fits` (for each card, a bit per group it fits, at most 32
// groups) into groups of `sizes` cards, at most `limit` of them, in a fixed
// order. Cards that fit no group, or sizes that do not add up to the card
// count, give none.
std::vector<CardSplit> cardSplits(const std::vector<std::uint32_t>& fits, const std::vector<int>& sizes, int limit = 2);
