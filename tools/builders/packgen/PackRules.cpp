/*
 * Checks generated levels against the card bank and returns every broken rule as readable text,
 * where an empty list means the rule holds. gameFaults walks the packs and hands each to
 * packFaults, which sends single levels through levelFaults to fairnessFaults and the pack as a
 * whole to curveFaults. fairnessFaults asks levelSplits for the solutions of a level, while
 * curveFaults rests on the figures of measurePack and on wayInFault. The bank is only read, and
 * apart from the lists being filled no state is kept between calls.
 */
#include "PackRules.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// A negative number stands for the odd ones out. Other numbers index the bank unchecked, so they
// must lie below its category count.
std::string categoryKey(const CategoryBank& bank, int category) {
    return category < 0 ? CategoryBank::kOtherKey : bank.categories()[category].key;
}

// Turns the fixed four-by-four level into the free-form groups that the fairness and decoy code
// reads, so one implementation serves both shapes. Group and card order are kept.
std::vector<CardGroup> cardGroups(const PuzzleLevel& level) {
    std::vector<CardGroup> groups;
    for (const auto& g : level.groups) groups.push_back({g.category, std::vector<int>(g.cards.begin(), g.cards.end())});
    return groups;
}

}  // namespace

std::string headerKey(const CategoryBank& bank, const Group& group) { return categoryKey(bank, group.category); }

// Sorting makes the result independent of group order, so two levels can be compared with a plain
// equality or used as map keys.
std::vector<std::string> categorySet(const CategoryBank& bank, const PuzzleLevel& level) {
    std::vector<std::string> keys;
    for (const auto& g : level.groups) keys.push_back(headerKey(bank, g));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Works in stages: numbers and duplicates first, then membership, then the search for other
// solutions. Faults are collected rather than stopping at the first, except for a number outside
// the bank, because the later stages use these numbers as indices.
std::vector<std::string> fairnessFaults(const CategoryBank& bank, const std::vector<CardGroup>& groups) {
    std::vector<std::string> faults;
    const int cards = bank.cardCount();
    const int categories = static_cast<int>(bank.categories().size());
    std::set<int> names, cats;
    int others = 0;
    for (const auto& g : groups) {
        // Only the upper end needs a test, since a negative category means the odd ones out.
        if (g.category >= categories) {
            faults.push_back("a category outside the bank");
            return faults;
        }
        if (g.category < 0)
            ++others;
        else if (!cats.insert(g.category).second)
            faults.push_back("category \"" + categoryKey(bank, g.category) + "\" twice");
        for (int c : g.cards) {
            if (c < 0 || c >= cards) {
                faults.push_back("a card outside the bank");
                return faults;
            }
            if (!names.insert(c).second) faults.push_back("card \"" + bank.cards()[c] + "\" twice");
        }
    }
    if (others > 1) faults.push_back("more than one \"other\" group");
    // Both cards of such a pair are refused anywhere in the level, even within one group.
    for (const auto& pair : bank.lookalikes())
        if (names.count(pair[0]) && names.count(pair[1]))
            faults.push_back("\"" + bank.cards()[pair[0]] + "\" and \"" + bank.cards()[pair[1]] +
                             "\" read as one another");
    for (const auto& g : groups) {
        const std::string key = categoryKey(bank, g.category);
        for (int c : g.cards) {
            const std::string& name = bank.cards()[c];
            if (g.category >= 0 && !bank.belongs(c, g.category))
                faults.push_back("\"" + name + "\" is no member of \"" + key + "\"");
            // The odd ones out are found by elimination: none may fit a category of the level.
            for (const auto& other : groups)
                if (g.category < 0 && other.category >= 0 && bank.near(c, other.category))
                    faults.push_back("\"" + name + "\" of \"" + key + "\" also fits \"" +
                                     categoryKey(bank, other.category) + "\"");
        }
        // These cards have no category of their own to be checked against, so the bank as a whole
        // is asked: each must be a member somewhere, yet they must not suggest a common theme.
        if (g.category < 0) {
            for (int c : g.cards) {
                bool known = false;
                for (int k = 0; k < categories && !known; ++k) known = bank.belongs(c, k);
                if (!known)
                    faults.push_back("\"" + bank.cards()[c] + "\" of the \"other\" group is no card of the bank");
            }
            // Counts how many of the group's cards each bank category lists, including categories
            // absent from the level. Two cards sharing one is accepted, three is a fault, because
            // a player could then take the group for that category.
            for (int k = 0; k < categories; ++k) {
                int shared = 0;
                for (int c : g.cards) shared += bank.belongs(c, k) ? 1 : 0;
                if (shared >= 3)
                    faults.push_back("the \"other\" group looks like \"" + bank.categories()[k].key + "\"");
            }
        }
    }
    // The search runs only on a level with no fault so far, so a misplaced card is reported by its
    // own cause and not again as a failed split.
    if (faults.empty()) {
        const auto split = levelSplits(bank, groups);
        if (split.splits.size() > 1) {
            // The search order is not tied to the intended split, so either entry may be the
            // intended one. Picking the one that differs ensures the message has moves to show.
            const CardSplit& alternative = split.splits[0] == split.intended ? split.splits[1] : split.splits[0];
            std::string moves;
            // Both splits hold a group index for each card position. If the card at position 0 is
            // meant for group 0 but the alternative puts it in group 1, it is listed as going to
            // the header of group 1; a swap lists both cards.
            for (std::size_t i = 0; i < alternative.size(); ++i)
                if (alternative[i] != split.intended[i])
                    moves += std::string(moves.empty() ? "" : ", ") + "\"" + bank.cards()[split.cards[i]] + "\" to \"" +
                             categoryKey(bank, groups[alternative[i]].category) + "\"";
            faults.push_back("the cards split into the groups in more than one way (" + moves + ")");
        } else if (split.splits.size() != 1 || split.splits[0] != split.intended) {
            faults.push_back("the cards do not split into the groups");
        }
    }
    return faults;
}

// Flattens the groups into one card list and gives each card a bit mask of the groups it may go
// to, bit g for group g. The mask has 32 bits, so there may be at most 32 groups.
LevelSplits levelSplits(const CategoryBank& bank, const std::vector<CardGroup>& groups) {
    // A card fits a category the bank lists it in or avoids it by (a player
    // may put it there), and the odd ones out when it fits no category of the level.
    LevelSplits out;
    std::vector<int> sizes;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        sizes.push_back(static_cast<int>(groups[g].cards.size()));
        for (int c : groups[g].cards) {
            out.cards.push_back(c);
            out.intended.push_back(static_cast<int>(g));
        }
    }
    std::vector<std::uint32_t> fits;
    for (int c : out.cards) {
        std::uint32_t bits = 0, other = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].category < 0)
                other |= std::uint32_t{1} << g;
            else if (bank.near(c, groups[g].category))
                bits |= std::uint32_t{1} << g;
        }
        // The odd-ones-out bit counts only when no category fits. With categories in groups 0 to 2
        // and the odd ones out in group 3, a card near groups 0 and 2 gets 1 + 4 = 5, and a card
        // near none gets 8. Without such a group the latter gets 0 and fits nowhere.
        fits.push_back(bits ? bits : other);
    }
    // Two splits are enough to prove that the solution is not unique, so the search need not go on
    // to find them all.
    out.splits = cardSplits(fits, sizes, 2);
    return out;
}

// Counts cards, not overlaps: a card that belongs to its own category and to two others of the
// level adds 1. Cards among the odd ones out never count.
int decoyCount(const CategoryBank& bank, const std::vector<CardGroup>& groups) {
    int decoys = 0;
    for (const auto& g : groups)
        for (int c : g.cards) {
            bool twice = false;
            // Comparing addresses skips the card's own group; it works because both loops refer
            // into the same vector.
            for (const auto& other : groups)
                twice = twice || (&other != &g && g.category >= 0 && other.category >= 0 &&
                                  bank.belongs(c, g.category) && bank.belongs(c, other.category));
            decoys += twice ? 1 : 0;
        }
    return decoys;
}

std::vector<std::string> levelFaults(const CategoryBank& bank, const PuzzleLevel& level) {
    return fairnessFaults(bank, cardGroups(level));
}

int levelDecoys(const CategoryBank& bank, const PuzzleLevel& level) { return decoyCount(bank, cardGroups(level)); }

double levelSubtlety(const CategoryBank& bank, const PuzzleLevel& level) {
    double sum = 0;
    for (const auto& g : level.groups) sum += g.category < 0 ? 2 : bank.categories()[g.category].level;
    // For example, categories of level 1, 2 and 3 plus the odd ones out give (1 + 2 + 3 + 2) / 4 =
    // 2.0, and two decoys raise that to 3.0.
    return sum / static_cast<double>(level.groups.size()) + 0.5 * levelDecoys(bank, level);
}

PackMeasures measurePack(const CategoryBank& bank, const std::vector<PuzzleLevel>& levels) {
    PackMeasures m;
    // An empty pack keeps its zero figures; going on would divide by zero.
    if (levels.empty()) return m;
    std::set<int> categories;
    int decoys = 0, withDecoy = 0;
    for (const auto& l : levels) {
        const int d = levelDecoys(bank, l);
        decoys += d;
        withDecoy += d > 0 ? 1 : 0;
        for (const auto& g : l.groups)
            if (g.category >= 0) categories.insert(g.category);
    }
    const double n = static_cast<double>(levels.size());
    m.decoysPerLevel = decoys / n;
    m.levelsWithDecoy = withDecoy / n;
    m.categories = static_cast<int>(categories.size());
    // The windows shrink for short packs and may overlap. 80 levels start them at 0, 35 and 70,
    // while 15 levels start them at 0, 2 and 5. With ten levels or fewer all three cover the whole
    // pack, so their means are equal.
    const std::size_t ten = std::min<std::size_t>(10, levels.size());
    const std::array<std::size_t, 3> starts = {0, (levels.size() - ten) / 2, levels.size() - ten};
    for (std::size_t k = 0; k < 3; ++k) {
        double sum = 0;
        for (std::size_t i = starts[k]; i < starts[k] + ten; ++i) sum += levelSubtlety(bank, levels[i]);
        m.subtlety[k] = sum / static_cast<double>(ten);
    }
    return m;
}

// Cards are compared as a set, so their order does not matter, but the header does: the same cards
// under another header count separately. The first sighting counts as 1, and no packs at all give
// 0.
int mostRepeatedGroup(const CategoryBank& bank, const std::vector<std::vector<PuzzleLevel>>& packs) {
    std::map<std::pair<std::string, std::set<int>>, int> seen;
    int most = 0;
    for (const auto& pack : packs)
        for (const auto& l : pack)
            for (const auto& g : l.groups)
                most = std::max(most, ++seen[{headerKey(bank, g), std::set<int>(g.cards.begin(), g.cards.end())}]);
    return most;
}

// Each appearance of a card counts, so one used in five levels weighs five times. No cards give
// 0.0, which falls short of the minimum share.
double pictureShare(const CategoryBank& bank, const std::vector<PuzzleLevel>& levels) {
    int pictures = 0, all = 0;
    for (const auto& l : levels)
        for (const auto& g : l.groups)
            for (int c : g.cards) {
                ++all;
                pictures += bank.isPicture(c) ? 1 : 0;
            }
    return all ? static_cast<double>(pictures) / all : 0.0;
}

std::vector<std::string> curveFaults(const CategoryBank& bank, const PackSpec& packDef,
                                     const std::vector<PuzzleLevel>& levels) {
    std::vector<std::string> faults;
    // An empty pack has no curve to judge; packFaults reports the wrong number of levels.
    if (levels.empty()) return faults;
    const PackMeasures m = measurePack(bank, levels);
    char figure[64];
    // The value is taken as a double, so whole numbers such as the category count are converted
    // and need a floating-point format.
    auto fault = [&](const char* format, double value, const std::string& what) {
        std::snprintf(figure, sizeof figure, format, value);
        faults.push_back(figure + what);
    };
    if (packDef.difficulty == 1 && m.decoysPerLevel > 0)
        fault("%.2f", m.decoysPerLevel, " decoys a level, an easy pack holds none");
    // The winter pack has difficulty 2 but is exempt from this floor. For 90 levels the rule asks
    // for at least 90 decoys in all and at least 46 levels holding one, as 45 would be exactly
    // half.
    if (packDef.difficulty == 2 && packDef.style != PackStyle::Winter &&
        (m.decoysPerLevel < 1 || m.levelsWithDecoy <= 0.5))
        fault("%.2f", m.decoysPerLevel, " decoys a level, a medium pack needs one at least in most levels");
    // Goes by difficulty, not style, so the extra pack is held to it too: its 40 levels need 80
    // decoys together.
    if (packDef.difficulty >= 3 && m.decoysPerLevel < 2)
        fault("%.2f", m.decoysPerLevel, " decoys a level, a hard pack needs two on average");
    if (m.categories < packDef.minCategories)
        fault("%.0f", m.categories, " categories, fewer than " + std::to_string(packDef.minCategories));
    // Neighbouring windows may tie, but the last must exceed the first: 1.50 / 1.50 / 1.75 passes,
    // 1.50 three times does not.
    if (!(m.subtlety[0] <= m.subtlety[1] && m.subtlety[1] <= m.subtlety[2] && m.subtlety[0] < m.subtlety[2])) {
        std::snprintf(figure, sizeof figure, "%.2f / %.2f / %.2f", m.subtlety[0], m.subtlety[1], m.subtlety[2]);
        faults.push_back(std::string("the subtlety of the first, middle and last ten levels does not rise: ") + figure);
    }
    if (packDef.style == PackStyle::Easy) {
        std::set<int> seen;
        // Twenty levels of four categories need 80 different ones. A shorter pack is checked as
        // far as it goes.
        for (std::size_t i = 0; i < levels.size() && i < static_cast<std::size_t>(kFreshEasyLevels); ++i)
            for (const auto& g : levels[i].groups)
                if (g.category >= 0 && !seen.insert(g.category).second)
                    faults.push_back("level " + std::to_string(i + 1) + " repeats \"" + headerKey(bank, g) + "\"");
    }
    if (packDef.difficulty >= 2)
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (std::string f = wayInFault(bank, levels[i]); !f.empty())
                faults.push_back("level " + std::to_string(i + 1) + " " + f);
    return faults;
}

std::string wayInFault(const CategoryBank& bank, const PuzzleLevel& level) {
    {
        {
            const auto groups = cardGroups(level);
            bool obvious = false, tricky = false;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                bool decoy = false;
                // Looks in both directions, so one shared card marks its own group and the group
                // it could also join. If a card of group 0 also belongs to group 2, neither is
                // plain any more, and the way in must be group 1 or 3.
                for (std::size_t h = 0; h < groups.size(); ++h) {
                    if (h == g || groups[g].category < 0 || groups[h].category < 0) continue;
                    for (int c : groups[g].cards)
                        decoy = decoy || (bank.belongs(c, groups[h].category) && bank.belongs(c, groups[g].category));
                    for (int c : groups[h].cards)
                        decoy = decoy || (bank.belongs(c, groups[g].category) && bank.belongs(c, groups[h].category));
                }
                // The odd ones out rank as 3 here, so they can never be the plain group, although
                // levelSubtlety counts them as 2.
                const int level = groups[g].category < 0 ? 3 : bank.categories()[groups[g].category].level;
                obvious = obvious || (!decoy && level <= 2);
                tricky = tricky || decoy || level == 3;
            }
            // Four groups of level 3 stop here; four of level 1 without a decoy pass this test and
            // fail the next.
            if (!obvious) return "has no plain group outside its decoys";
            if (!tricky) return "has no subtle group and no decoy";
        }
    }
    return {};
}

std::vector<std::string> packFaults(const CategoryBank& bank, const PackSpec& packDef,
                                    const std::vector<PuzzleLevel>& levels) {
    std::vector<std::string> faults;
    if (static_cast<int>(levels.size()) != packDef.levels)
        faults.push_back(packDef.name + ": " + std::to_string(levels.size()) + " levels instead of " +
                         std::to_string(packDef.levels));
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (const auto& f : levelFaults(bank, levels[i]))
            faults.push_back(packDef.name + " level " + std::to_string(i + 1) + ": " + f);
    if (pictureShare(bank, levels) < kMinPictureShare)
        faults.push_back(packDef.name + ": fewer than 70% picture cards");
    for (const auto& f : curveFaults(bank, packDef, levels)) faults.push_back(packDef.name + ": " + f);
    // Visits each pair of levels once, naming the later one first. The odd ones out are left out
    // of the comparison, so two levels that both have them share nothing by that alone.
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            std::set<int> a, shared;
            for (const auto& g : levels[j].groups)
                if (g.category >= 0) a.insert(g.category);
            for (const auto& g : levels[i].groups)
                if (g.category >= 0 && a.count(g.category)) shared.insert(g.category);
            if (shared.size() > 2)
                faults.push_back(packDef.name + " level " + std::to_string(i + 1) +
                                 " shares three categories with level " + std::to_string(j + 1));
        }
    return faults;
}

// A pack's position selects its plan, so the packs must come in plan order; the loop ends with the
// shorter of the two lists.
std::vector<std::string> gameFaults(const CategoryBank& bank, const std::vector<std::vector<PuzzleLevel>>& packs) {
    std::vector<std::string> faults;
    if (const int most = mostRepeatedGroup(bank, packs); most > kMostGroupRepeats)
        faults.push_back("a group of four cards recurs " + std::to_string(most) + " times, more than " +
                         std::to_string(kMostGroupRepeats));
    const auto& packDefs = gamePacks();
    // Both maps outlive the pack loop, so levels are compared across packs as well. An entry keeps
    // the place first seen, and a third copy therefore still names the first.
    std::map<std::vector<std::string>, std::string> seenSets;
    std::map<std::set<std::pair<std::string, std::set<int>>>, std::string> seenGroups;
    for (std::size_t p = 0; p < packs.size() && p < packDefs.size(); ++p) {
        for (const auto& f : packFaults(bank, packDefs[p], packs[p])) faults.push_back(f);
        for (std::size_t i = 0; i < packs[p].size(); ++i) {
            const std::string where = packDefs[p].name + " level " + std::to_string(i + 1);
            const auto& level = packs[p][i];
            // Sets of sets ignore the order of groups and of cards, so a level that is merely
            // shuffled counts as a repeat.
            std::set<std::pair<std::string, std::set<int>>> groups;
            for (const auto& g : level.groups)
                groups.insert({headerKey(bank, g), std::set<int>(g.cards.begin(), g.cards.end())});
            if (auto [it, added] = seenGroups.emplace(groups, where); !added)
                faults.push_back(where + " repeats " + it->second);
            // Catches levels with the same headers but different cards; a level repeated whole is
            // reported by both tests.
            if (auto [it, added] = seenSets.emplace(categorySet(bank, level), where); !added)
                faults.push_back(where + " has the categories of " + it->second);
        }
    }
    return faults;
}
