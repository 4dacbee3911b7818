// The text of one level pack file, in the format the level loader reads:
// the pack's name, imagepack, id, no_levels and difficulty, then its levels,
// each with id, label ("Level N"), "columns" (cards per group) 4, "rows"
// (groups) 4, depends 0 and "row1".."row4": four card names and the header key.
// One group per line, so a diff of two builds shows which groups changed.
#pragma once

#include <string>
#include <vector>

#include "CategoryBank.h"
#include "PackPlan.h"
#include "PackRules.h"

std::string packText(const CategoryBank& bank, const PackSpec& packDef, const std::vector<PuzzleLevel>& levels);
