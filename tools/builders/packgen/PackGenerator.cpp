/*
 * Builds a pack level by level through a seeded greedy search. generate walks along the pack and
 * calls tryLevel with the position t, from 0 to 1, until a try succeeds; tryLevel draws
 * categories, then decoys, then the remaining cards, and has the finished level checked by
 * levelFaults and, from difficulty 2, wayInFault. Use counts change only when a level is accepted,
 * so a failed try leaves behind nothing but advanced random draws. The constructor turns the bank
 * into bit rows and pair tables for the inner loops. Counts in globalUses_ and groupUses_ carry
 * over between calls of generate, so the order of packs affects the result.
 */
#include "PackGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace {

// Tries for one level under the strict spread rules. generate grants as many again with relaxed
// rules, so a level gets up to 8000 before its round is given up.
constexpr int kAttempts = 4000;
// Seeds tried for one pack before generate throws.
constexpr int kPackRounds = 16;
// Kept above the 70% the rules ask for, so that a pack never ends near the limit.
constexpr double kPictureTarget = 0.78;
constexpr int kMaxWordsPerLevel = 4;
// Factor by which a picture outweighs a word card with the same number of uses. An unused word
// weighs 4096; a picture used three times weighs 256 * 24 = 6144, and one used four times 163 * 24
// = 3912, so from the fourth use on the fresh word is the likelier draw.
constexpr std::uint64_t kPictureWeight = 24;

// Weight falls with the square of the uses: a scale of 4096 gives 4096, 1024, 455, 256 for 0 to 3
// uses. The floor of 1 keeps a much used entry drawable, since a weight of 0 is how pickDecoys
// rules an option out.
std::uint64_t spreadWeight(int uses, std::uint64_t scale) {
    const std::uint64_t u = static_cast<std::uint64_t>(uses) + 1;
    return std::max<std::uint64_t>(1, scale / (u * u));
}

}  // namespace

// What one round of generate has dealt so far. It is rebuilt for each round, so an abandoned round
// leaves nothing in it.
struct PackGenerator::Progress {
    std::vector<int> categoryUses;
    std::vector<int> cardUses;
    // Trimmed to two levels by tryLevel, so under the strict rules a category rests for two levels
    // before it can return.
    std::vector<std::vector<int>> recent;  // categories of the last levels
    // Every three categories met together in a level of the pack.
    std::set<std::array<int, 3>> usedTriples;
    // Points at the round's own copy of the used sets. It must be set before the first tryLevel,
    // which reads through it without a null test.
    std::set<std::vector<std::string>>* usedSets = nullptr;
    // Pictures among all cards dealt, repeats included. After one level with 12 pictures in 16
    // cards the share is 0.75, below kPictureTarget, so the next level must be all pictures; that
    // lifts it to 28 of 32 and words are allowed again.
    int pictures = 0;
    int cards = 0;
    // Most levels of the pack one category may appear in; relaxed tries ignore it.
    int maxUses = 0;
    int levels = 0;
};

// Sorting the cards makes the same four in another order count as the same group. Odd-ones-out
// groups all have category -1, so they differ by their cards alone.
std::pair<int, std::array<int, 4>> PackGenerator::groupKey(const Group& group) {
    std::array<int, 4> cards = group.cards;
    std::sort(cards.begin(), cards.end());
    return {group.category, cards};
}

// Keeps a reference to the bank, which must therefore outlive the generator. The word count is
// rounded up: 64 cards fit in one word, 65 need two.
PackGenerator::PackGenerator(const CategoryBank& bank)
    : bank_(bank), globalUses_(bank.categories().size(), 0), words_((bank.cardCount() + 63) / 64) {
    const std::size_t n = bank.categories().size();
    members_.assign(n, std::vector<std::uint64_t>(words_, 0));
    near_.assign(n, std::vector<std::uint64_t>(words_, 0));
    pictures_.assign(words_, 0);
    nearPair_.assign(n, std::vector<char>(n, 0));
    sharedMembers_.assign(n, std::vector<int>(n, 0));
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (a != b)
                for (int m : bank.categories()[a].members)
                    sharedMembers_[a][b] += bank.belongs(m, static_cast<int>(b)) ? 1 : 0;
    // Tables the search would otherwise ask the bank for again and again. A category is not a near
    // neighbour of itself, so the diagonal stays 0.
    for (std::size_t a = 0; a < n; ++a) {
        rhyme_.push_back(bank.inFamily(static_cast<int>(a), "rhyme"));
        winter_.push_back(bank.inFamily(static_cast<int>(a), "winter"));
        for (std::size_t b = 0; b < n; ++b)
            nearPair_[a][b] = a != b && (bank.sameFamily(static_cast<int>(a), static_cast<int>(b)) ||
                                         bank.overlap(static_cast<int>(a), static_cast<int>(b)) >= 3);
    }
    // Odd ones out are picture cards of the bank, in name order: a sprite that is
    // no card (a button icon) never lands on the board, and adding one changes nothing.
    for (int card = 0; card < bank.cardCount(); ++card) {
        // A card that is known only from avoid lists belongs to no category and stays out of the
        // pool.
        bool member = false;
        for (std::size_t c = 0; c < n && !member; ++c) member = bank.belongs(card, static_cast<int>(c));
        if (member && bank.isPicture(card)) otherPool_.push_back(card);
    }
    // Draws go by position in the pool, so sorting by name keeps them independent of how the bank
    // numbers its cards.
    std::sort(otherPool_.begin(), otherPool_.end(), [&](int a, int b) { return bank.cards()[a] < bank.cards()[b]; });
    for (int card = 0; card < bank.cardCount(); ++card) {
        // Card 70 is bit 6 of word 1. A member also counts as near, so each near_ row contains the
        // matching members_ row; freeCount relies on this to remove shared members and avoided
        // cards in one step.
        const std::uint64_t bit = std::uint64_t{1} << (card % 64);
        if (bank.isPicture(card)) pictures_[card / 64] |= bit;
        for (std::size_t c = 0; c < n; ++c) {
            if (bank.belongs(card, static_cast<int>(c))) members_[c][card / 64] |= bit;
            if (bank.near(card, static_cast<int>(c))) near_[c][card / 64] |= bit;
        }
    }
}

// Tells whether the style admits the category at t. In each style a category once admitted stays
// admitted as t grows, which is why generate can count the eligible ones at t = 1.
bool PackGenerator::allowed(const PackSpec& packDef, double t, int category) const {
    const Category& c = bank_.categories()[category];
    const bool rhyme = rhyme_[category];
    switch (packDef.style) {
        case PackStyle::Easy:
            return !rhyme && c.level <= 2;
        case PackStyle::Medium:
            return !rhyme && (c.level <= 2 || t >= 0.6);
        case PackStyle::Hard:
            return c.level >= 2 && (!rhyme || t >= 0.3);
        case PackStyle::Winter:
            return winter_[category] && (c.level < 3 || t >= 0.3);
        case PackStyle::Extra:
            return c.level >= 2;
    }
    return false;
}

bool PackGenerator::nearPair(int a, int b) const { return nearPair_[a][b]; }

// Checks the mix of levels and near pairs the style asks for. A level 3 category counts as both
// subtle and deep. partners is per category: at t = 0.2 a hard level with the pairs A-B and C-D
// passes the pairing tests, while A-B and B-C has as many pairs but leaves D alone and fails.
bool PackGenerator::relationHolds(const PackSpec& packDef, double t, const std::vector<int>& cats) const {
    int pairs = 0, subtle = 0, deep = 0;
    std::vector<int> partners(cats.size(), 0);
    for (std::size_t i = 0; i < cats.size(); ++i) {
        if (bank_.categories()[cats[i]].level == 3) ++subtle;
        if (bank_.categories()[cats[i]].level >= 2) ++deep;
        for (std::size_t j = i + 1; j < cats.size(); ++j)
            if (nearPair(cats[i], cats[j])) {
                ++pairs;
                ++partners[i];
                ++partners[j];
            }
    }
    const bool everyoneHasPartner = std::all_of(partners.begin(), partners.end(), [](int p) { return p > 0; });
    switch (packDef.style) {
        case PackStyle::Easy:
            // Plain categories first; near neighbours (level 2) come in along the pack.
            if (deep > (t < 0.125 ? 2 : (t < 0.6 ? 3 : 4))) return false;
            // The upper limit above can be tested on a partial set, as more categories only raise
            // the count; the minimum has to wait for the fourth. At t = 0.5 an easy level needs
            // two or three deep categories. With an odd-ones-out group there are just three
            // categories, so no minimum applies.
            if (cats.size() == 4 && deep < (t < 0.45 ? 0 : (t < 0.8 ? 2 : 3))) return false;
            for (std::size_t i = 0; i < cats.size(); ++i)
                for (std::size_t j = i + 1; j < cats.size(); ++j)
                    if (nearPair(cats[i], cats[j]) || bank_.overlap(cats[i], cats[j]) > 2) return false;
            return true;
        case PackStyle::Medium:
            // At t = 0.45 this means no level 3 category, at least one near pair and at least one
            // category of level 2.
            return subtle <= (t < 0.4 ? 0 : 1) && pairs >= (t < 0.5 ? 1 : 2) && (t < 0.3 || deep >= 1);
        case PackStyle::Hard:
            return everyoneHasPartner && pairs >= (t < 0.5 ? 2 : 3) && subtle >= (t < 0.5 ? 1 : 2);
        case PackStyle::Winter:
            return pairs >= 1;
        case PackStyle::Extra:
            return everyoneHasPartner && pairs >= 3 && subtle >= 2;
    }
    return false;
}

// Near covers both membership and avoidance, so a card returned here points to one group of the
// level only. Unlike freeCount this lists all such cards, in the order of the category's members.
std::vector<int> PackGenerator::candidates(int category, const std::vector<int>& cats) const {
    std::vector<int> out;
    for (int card : bank_.categories()[category].members) {
        bool free = true;
        for (int other : cats)
            if (other != category && bank_.near(card, other)) {
                free = false;
                break;
            }
        if (free) out.push_back(card);
    }
    return out;
}

// The same test as candidates, done on bit rows and without building a list. The result runs from
// 0 to 4, where 4 means four or more.
int PackGenerator::freeCount(int category, const std::vector<int>& cats, bool picturesOnly) const {
    // Callers only ask whether four cards are free, so counting stops there.
    int usable = 0;
    for (std::size_t w = 0; w < words_ && usable < 4; ++w) {
        std::uint64_t free = members_[category][w];
        if (picturesOnly) free &= pictures_[w];
        for (int other : cats)
            if (other != category) free &= ~near_[other][w];
        // Each step clears the lowest set bit, so the loop runs once per free card and not once
        // per bit.
        for (; free && usable < 4; free &= free - 1) ++usable;
    }
    return usable;
}

// Because the count stops at 4, four minus this result is the number of word cards the group
// cannot do without, when no decoy fills a place.
int PackGenerator::pictureCandidates(int category, const std::vector<int>& cats) const {
    return freeCount(category, cats, true);
}

// Two levels of a pack may share two categories but not three. The triples are stored sorted, so
// they must be sorted here too; a set of fewer than three categories has none and passes.
bool PackGenerator::sharesTooMuch(const std::vector<int>& cats, const Progress& progress) const {
    for (std::size_t a = 0; a < cats.size(); ++a)
        for (std::size_t b = a + 1; b < cats.size(); ++b)
            for (std::size_t c = b + 1; c < cats.size(); ++c) {
                std::array<int, 3> triple{cats[a], cats[b], cats[c]};
                std::sort(triple.begin(), triple.end());
                if (progress.usedTriples.count(triple)) return true;
            }
    return false;
}

// Tests the whole set and not just the newest category, because each addition can take free cards
// away from those chosen before it.
bool PackGenerator::fits(const std::vector<int>& cats, bool picturesOnly) const {
    for (int c : cats)
        if (freeCount(c, cats, picturesOnly) < 4) return false;
    return true;
}

// Draws up to count cards by weight, without replacement. The pool is a copy because it is
// consumed. When it runs dry the result is shorter than asked for, so callers must check the size.
std::vector<int> PackGenerator::pickCards(std::vector<int> pool, int count, bool picturesOnly, int wordBudget,
                                          const Progress& progress, Random& random) const {
    std::vector<int> chosen;
    int pictures = 0;
    for (int c : pool) pictures += bank_.isPicture(c) ? 1 : 0;
    while (static_cast<int>(chosen.size()) < count && !pool.empty()) {
        // A word only where the budget allows, or where no picture is left.
        const bool wordsAllowed = !picturesOnly && (wordBudget > 0 || pictures == 0);
        // With no picture left, words are let through even on an empty budget, which can then go
        // negative. tryLevel counts the words again afterwards and rejects a level over the limit.
        if (!wordsAllowed)
            pool.erase(std::remove_if(pool.begin(), pool.end(), [&](int c) { return !bank_.isPicture(c); }),
                       pool.end());
        if (pool.empty()) break;
        // Pictures first, unless the pack has shown them so often that a word is fresher.
        std::vector<std::uint64_t> weights;
        for (int c : pool)
            weights.push_back(spreadWeight(progress.cardUses[c], 1 << 12) * (bank_.isPicture(c) ? kPictureWeight : 1));
        // The index needs no test: the pool is not empty here and each weight is at least 1.
        const int k = random.weighted(weights);
        if (bank_.isPicture(pool[k]))
            --pictures;
        else
            --wordBudget;
        chosen.push_back(pool[k]);
        pool.erase(pool.begin() + k);
    }
    return chosen;
}

// Fills the odd-ones-out group with pictures that no category of the level claims or avoids. out
// is written only on success.
bool PackGenerator::pickOther(const std::vector<int>& cats, const Progress& progress, Random& random,
                              Group& out) const {
    std::vector<int> pool;
    for (int card : otherPool_) {
        bool free = true;
        for (int c : cats)
            if (bank_.near(card, c)) {
                free = false;
                break;
            }
        if (free) pool.push_back(card);
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto cards = pickCards(pool, 4, true, 0, progress, random);
        // The pool holds nothing but pictures, so a short result means it has fewer than four
        // cards and another attempt would not help.
        if (cards.size() < 4) return false;
        bool looksLikeOne = false;
        // Looks at all categories of the bank, including those not on the board: three cards
        // sharing one would read as a group of their own. Two sharing one are accepted.
        for (std::size_t k = 0; k < bank_.categories().size() && !looksLikeOne; ++k) {
            int shared = 0;
            for (int c : cards) shared += bank_.belongs(c, static_cast<int>(k)) ? 1 : 0;
            looksLikeOne = shared >= 3;
        }
        if (looksLikeOne) continue;
        out.category = -1;
        std::copy(cards.begin(), cards.end(), out.cards.begin());
        return true;
    }
    return false;
}

// Makes one attempt at a level. On false, out and the use counts are as before, so the caller can
// simply try again. relaxed lifts the cap on category uses and the two-level rest, and lets the
// level do with one decoy fewer.
bool PackGenerator::tryLevel(const PackSpec& packDef, double t, bool withOther, bool relaxed, Progress& progress,
                             Random& random, PuzzleLevel& out) {
    const int wanted = withOther ? 3 : 4;
    const int count = static_cast<int>(bank_.categories().size());
    // While the pack runs short of pictures, every group must be all pictures.
    // The first easy levels are all pictures too.
    const bool picturesOnly =
        (packDef.style == PackStyle::Easy && t < 0.15) ||
        (progress.cards > 0 && static_cast<double>(progress.pictures) / progress.cards < kPictureTarget);
    // Categories are chosen one by one with no way back. The options are collected afresh for each
    // pick, since what fits depends on those already held; a dead end fails the whole attempt.
    std::vector<int> cats;
    while (static_cast<int>(cats.size()) < wanted) {
        std::vector<int> options;
        std::vector<std::uint64_t> weights;
        for (int c = 0; c < count; ++c) {
            if (std::find(cats.begin(), cats.end(), c) != cats.end() || !allowed(packDef, t, c)) continue;
            // The first twenty easy levels never show a category twice.
            if (packDef.style == PackStyle::Easy && progress.levels < kFreshEasyLevels && progress.categoryUses[c] > 0)
                continue;
            if (!relaxed) {
                if (progress.categoryUses[c] >= progress.maxUses) continue;
                bool recent = false;
                for (const auto& level : progress.recent)
                    recent = recent || std::find(level.begin(), level.end(), c) != level.end();
                if (recent) continue;
            }
            auto trial = cats;
            trial.push_back(c);
            if (!fits(trial, picturesOnly)) continue;
            // Four word cards at most: the rest of the board speaks in pictures.
            int words = 0;
            // Counts again for all categories of the trial, since the new one may have taken
            // pictures from the others. Groups with 4, 3, 2 and 4 free pictures need 0 + 1 + 2 + 0
            // = 3 words, which is within the limit.
            for (int member : trial) words += std::max(0, 4 - pictureCandidates(member, trial));
            if (words > kMaxWordsPerLevel) continue;
            int near = 0;
            for (int other : cats) near += nearPair(c, other) ? 1 : 0;
            // Hard levels grow only through categories that look like one already there.
            if ((packDef.style == PackStyle::Hard || packDef.style == PackStyle::Extra) && !cats.empty() && near == 0)
                continue;
            // The last pick must complete what the style asks of the whole level.
            const bool last = static_cast<int>(trial.size()) == wanted;
            // Easy checks each partial set because a near pair or too many deep categories cannot
            // be mended by adding more. The other styles ask for a minimum of pairs, which a
            // partial set may still reach.
            if ((packDef.style == PackStyle::Easy || last) && !relationHolds(packDef, t, trial)) continue;
            if (sharesTooMuch(trial, progress)) continue;
            // A use in this pack raises both counts: an unused category weighs 1024 * 64 = 65536,
            // one used once here and nowhere else 256 * 16 = 4096.
            std::uint64_t w = spreadWeight(progress.categoryUses[c], 1 << 10) * spreadWeight(globalUses_[c], 1 << 6);
            // Medium and harder levels grow around near neighbours of what they
            // hold, and around categories that share members with them: the decoys.
            if (packDef.style != PackStyle::Easy) {
                // Each neighbour adds at most 3, so one large overlap does not swamp the rest. One
                // near neighbour and two shared members multiply the weight by 7 * 7 = 49; the
                // first pick has no neighbours and keeps its weight.
                int shared = 0;
                for (int other : cats) shared += std::min(3, sharedMembers_[c][other]);
                w *= static_cast<std::uint64_t>(1 + 6 * near) * static_cast<std::uint64_t>(1 + 3 * shared);
            }
            options.push_back(c);
            weights.push_back(w);
        }
        const int k = random.weighted(weights);
        if (k < 0) return false;
        cats.push_back(options[k]);
    }
    if (!relationHolds(packDef, t, cats)) return false;

    // Sorted keys make the set independent of the order of picking. The other key is part of it,
    // so three categories with an odd-ones-out group differ from the same three with a fourth
    // category.
    std::vector<std::string> keys;
    for (int c : cats) keys.push_back(bank_.categories()[c].key);
    if (withOther) keys.push_back(CategoryBank::kOtherKey);
    std::sort(keys.begin(), keys.end());
    if (progress.usedSets->count(keys)) return false;

    std::vector<std::vector<int>> decoys;
    // A level that cannot be built with its decoys is tried with one fewer,
    // but a medium or hard level keeps one at least.
    const int target = decoyTarget(packDef, t);
    // A relaxed try turns a target of 3 into 2, but leaves 1 at 1 and 0 at 0.
    const int least = std::min(target, 1);
    if (!pickDecoys(cats, relaxed ? std::max(least, target - 1) : target, picturesOnly, progress, random, decoys))
        return false;

    PuzzleLevel level;
    // Decoys that are words use up part of the level's word limit before the groups are filled.
    int words = 0;
    for (const auto& d : decoys)
        for (int c : d) words += bank_.isPicture(c) ? 0 : 1;
    // Words each group cannot avoid once its decoys are placed. They are reserved so that an early
    // group does not spend what a later one needs.
    std::vector<int> wordsNeeded(wanted);
    int stillNeeded = 0;
    for (int i = 0; i < wanted; ++i)
        stillNeeded += wordsNeeded[i] =
            std::max(0, 4 - static_cast<int>(decoys[i].size()) - pictureCandidates(cats[i], cats));
    for (int i = 0; i < wanted; ++i) {
        stillNeeded -= wordsNeeded[i];
        // With one word among the decoys and needs of 0, 1, 1 and 0, the first group may take 4 -
        // 1 - 2 = 1 word.
        const int budget = kMaxWordsPerLevel - words - stillNeeded;
        const int own = 4 - static_cast<int>(decoys[i].size());
        auto cards = pickCards(candidates(cats[i], cats), own, picturesOnly, budget, progress, random);
        if (static_cast<int>(cards.size()) < own) return false;
        for (int c : cards) words += bank_.isPicture(c) ? 0 : 1;
        cards.insert(cards.end(), decoys[i].begin(), decoys[i].end());
        if (words > kMaxWordsPerLevel) return false;
        level.groups[i].category = cats[i];
        std::copy(cards.begin(), cards.end(), level.groups[i].cards.begin());
    }
    if (withOther && !pickOther(cats, progress, random, level.groups[3])) return false;
    // A group not dealt before is entered with a count of 0 by this lookup, so it passes as long
    // as the limit is above 0.
    for (const auto& g : level.groups)
        if (groupUses_[groupKey(g)] >= kMostGroupRepeats) return false;
    // An empty result means no fault was found. Both checks need the complete level, so they come
    // after all groups are filled.
    if (!levelFaults(bank_, level).empty()) return false;
    if (packDef.difficulty >= 2 && !wayInFault(bank_, level).empty()) return false;

    // Up to here the decoys sit at the end of their group and an odd-ones-out group is the fourth.
    // Shuffling the cards and then the groups hides both patterns.
    for (auto& g : level.groups) {
        std::vector<int> cards(g.cards.begin(), g.cards.end());
        random.shuffle(cards);
        std::copy(cards.begin(), cards.end(), g.cards.begin());
    }
    std::vector<Group> groups(level.groups.begin(), level.groups.end());
    random.shuffle(groups);
    std::copy(groups.begin(), groups.end(), level.groups.begin());

    // Bookkeeping starts after the last return false, so a rejected level is not counted.
    progress.usedSets->insert(keys);
    // Built from the categories alone: four give four triples, three with an odd-ones-out group
    // give one.
    for (std::size_t a = 0; a < cats.size(); ++a)
        for (std::size_t b = a + 1; b < cats.size(); ++b)
            for (std::size_t c = b + 1; c < cats.size(); ++c) {
                std::array<int, 3> triple{cats[a], cats[b], cats[c]};
                std::sort(triple.begin(), triple.end());
                progress.usedTriples.insert(triple);
            }
    for (int c : cats) {
        ++progress.categoryUses[c];
        ++globalUses_[c];
    }
    for (const auto& g : level.groups)
        for (int c : g.cards) {
            ++progress.cardUses[c];
            ++progress.cards;
            progress.pictures += bank_.isPicture(c) ? 1 : 0;
        }
    progress.recent.push_back(cats);
    ++progress.levels;
    for (const auto& g : level.groups) ++groupUses_[groupKey(g)];
    if (progress.recent.size() > 2) progress.recent.erase(progress.recent.begin());
    out = level;
    return true;
}

int PackGenerator::decoyTarget(const PackSpec& packDef, double t) const {
    // Decoys grow along a pack: medium packs start with one a level and end
    // with two, hard ones go from one to three.
    switch (packDef.difficulty) {
        case 1:
            return 0;
        case 2:
            // Winter packs of difficulty 2 climb to three decoys, one more than other packs of
            // that difficulty reach.
            if (packDef.style == PackStyle::Winter) return t < 0.5 ? 1 : (t < 0.75 ? 2 : 3);
            return t < 0.35 ? 1 : 2;
        default:
            return t < 0.15 ? 1 : (t < 0.6 ? 2 : 3);
    }
}

// out gets one list per category, in the order of cats, holding the decoys that belong to that
// group. On false the lists are empty, because the choice is copied over only when complete.
bool PackGenerator::pickDecoys(const std::vector<int>& cats, int count, bool picturesOnly, const Progress& progress,
                               Random& random, std::vector<std::vector<int>>& out) const {
    out.assign(cats.size(), {});
    if (count == 0) return true;
    // A decoy is a member of its own category and of exactly one other of the
    // level, and avoided by none: a card the player can place by counting.
    struct Option {
        int card, home, also;
    };
    std::vector<Option> options;
    for (std::size_t i = 0; i < cats.size(); ++i)
        for (int card : bank_.categories()[cats[i]].members) {
            if (picturesOnly && !bank_.isPicture(card)) continue;
            // fits counts the other categories that claim or avoid the card. When it is 1 and
            // avoided is false, also holds a valid index, which the shifts below depend on.
            int also = -1, fits = 0;
            bool avoided = false;
            for (std::size_t j = 0; j < cats.size(); ++j) {
                if (j == i || !bank_.near(card, cats[j])) continue;
                ++fits;
                if (bank_.belongs(card, cats[j]))
                    also = static_cast<int>(j);
                else
                    avoided = true;
            }
            if (fits == 1 && !avoided) options.push_back({card, static_cast<int>(i), also});
        }
    std::vector<Option> chosen;
    // Bit i is set once category i gives or attracts a decoy. In a level of four, decoys from 0
    // towards 1 and from 2 towards 1 give three bits; one from 2 towards 3 would then set the
    // fourth and is refused. With three categories just two can be involved, so all decoys run the
    // same way between them.
    std::uint32_t involved = 0;
    while (static_cast<int>(chosen.size()) < count) {
        std::vector<std::uint64_t> weights;
        for (const Option& o : options) {
            bool usable = true;
            for (const Option& c : chosen)
                // The same card twice, or two decoys that could swap places;
                // the exact-cover proof below catches longer rings.
                usable = usable && c.card != o.card && !(c.home == o.also && c.also == o.home);
            // One group at least stays plain: the obvious way in.
            const std::uint32_t groups = involved | (1u << o.home) | (1u << o.also);
            usable = usable && std::popcount(groups) < static_cast<int>(cats.size());
            weights.push_back(usable ? spreadWeight(progress.cardUses[o.card], 1 << 12) *
                                           (bank_.isPicture(o.card) ? kPictureWeight : 1)
                                     : 0);
        }
        const int k = random.weighted(weights);
        // Reached when no option is left with a weight above 0; earlier choices are not revisited.
        if (k < 0) return false;
        chosen.push_back(options[k]);
        involved |= (1u << options[k].home) | (1u << options[k].also);
    }
    for (const Option& c : chosen) out[c.home].push_back(c.card);
    return true;
}

// Returns exactly packDef.levels levels or throws. usedSets and the generator's use counts keep
// their old values if it throws here.
std::vector<PuzzleLevel> PackGenerator::generate(const PackSpec& packDef,
                                                 std::set<std::vector<std::string>>& usedSets) {
    int eligible = 0;
    for (int c = 0; c < static_cast<int>(bank_.categories().size()); ++c) eligible += allowed(packDef, 1.0, c) ? 1 : 0;
    if (eligible < 4) throw std::runtime_error(packDef.name + ": fewer than four categories to choose from");

    // A greedy pack can paint itself into a corner near its end; it then starts
    // again from the next seed of a fixed sequence, so the result stays the same.
    for (int round = 0; round < kPackRounds; ++round) {
        // Round 0 uses the pack's own seed and later rounds add a fixed step; unsigned overflow
        // wraps around by definition.
        Random random(packDef.seed + static_cast<std::uint64_t>(round) * 0x9E3779B97F4A7C15ull);
        // The two kinds of copy work in opposite ways: sets is the working copy, handed over on
        // success, while globalUses and groupUses are backups of members that tryLevel changes in
        // place.
        auto sets = usedSets;
        auto globalUses = globalUses_;
        auto groupUses = groupUses_;
        Progress progress;
        progress.categoryUses.assign(bank_.categories().size(), 0);
        progress.cardUses.assign(bank_.cardCount(), 0);
        progress.usedSets = &sets;
        // The average number of uses per eligible category, rounded up, plus one for slack. Thirty
        // levels and 25 categories give 4.8, so 5 + 1 = 6. The average counts four categories per
        // level, even where an odd-ones-out group replaces one.
        progress.maxUses = std::max(2, static_cast<int>(std::ceil(4.0 * packDef.levels / eligible)) + 1);

        std::vector<PuzzleLevel> levels;
        for (int i = 0; i < packDef.levels; ++i) {
            // The first level gets 0 and the last exactly 1; a pack of one level stays at 0, which
            // also avoids dividing by zero.
            const double t = packDef.levels > 1 ? static_cast<double>(i) / (packDef.levels - 1) : 0.0;
            // With otherEvery at 5 the fifth, tenth and fifteenth levels get the odd-ones-out
            // group; 0 turns it off.
            const bool withOther = packDef.otherEvery > 0 && i % packDef.otherEvery == packDef.otherEvery - 1;
            PuzzleLevel level;
            bool made = false;
            for (int attempt = 0; attempt < 2 * kAttempts && !made; ++attempt)
                made = tryLevel(packDef, t, withOther, attempt >= kAttempts, progress, random, level);
            // A missing level ends the round at once, and the short list then leads to the restore
            // below.
            if (!made) break;
            levels.push_back(level);
        }
        if (static_cast<int>(levels.size()) == packDef.levels) {
            usedSets = std::move(sets);
            return levels;
        }
        // Takes back what the abandoned round counted, so the next seed starts from the same state
        // as this one did.
        globalUses_ = std::move(globalUses);
        groupUses_ = std::move(groupUses);
    }
    throw std::runtime_error(packDef.name + ": the bank cannot fill the pack with fair levels");
}
