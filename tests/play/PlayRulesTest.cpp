// The board's plain rules: header visibility, the unlock after a win, and the
// message a win earns at each pack position.
#include <gtest/gtest.h>

#include "play/PlayRules.h"

namespace {

// The rules are plain functions called without a board, mostly from tables with one row per
// situation: what goes in and what must come out. They decide when a header shows, how many levels
// are unlocked after a win, which kind of win it was and which text keys belong to it, and how
// names and placeholders are rewritten. The text returned here only makes a failed row readable; a
// value outside the three named ones falls through the switch to the last return.
const char* name(Difficulty d) {
    switch (d) {
        case Difficulty::easy:
            return "easy";
        case Difficulty::medium:
            return "medium";
        case Difficulty::hard:
            return "hard";
    }
    return "other value";
}

}  // namespace

// Easy shows every header. Medium shows one that is solved or is the "other" column, hard only a
// solved one, so "other" makes no difference there.
TEST(PlayRules, HeaderVisibilityByDifficultySolvedAndOther) {
    struct Case {
        Difficulty difficulty;
        bool solved, other, visible;
    };
    // A number that matches none of the three difficulties; its headers are expected to show, as
    // on easy.
    const Difficulty unusual = static_cast<Difficulty>(7);
    const Case cases[] = {
        {Difficulty::easy, false, false, true},
        {Difficulty::easy, true, false, true},
        {Difficulty::easy, false, true, true},
        {Difficulty::easy, true, true, true},
        {Difficulty::medium, false, false, false},
        {Difficulty::medium, true, false, true},
        {Difficulty::medium, false, true, true},
        {Difficulty::medium, true, true, true},
        {Difficulty::hard, false, false, false},
        {Difficulty::hard, true, false, true},
        {Difficulty::hard, false, true, false},
        {Difficulty::hard, true, true, true},
        {unusual, false, false, true},
        {unusual, false, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerVisible(c.difficulty, c.solved, c.other), c.visible)
            << name(c.difficulty) << " solved=" << c.solved << " other=" << c.other;
}

// Levels count from 0 while the unlocked number is a count, so winning level 5 opens level 6 and
// makes the count 7. Winning level 0 with 7 unlocked keeps 7, and winning level 79 of 80 stops at
// 80 instead of 81.
TEST(PlayRules, AWinUnlocksTheNextLevelNeverLessNeverPastTheCount) {
    struct Case {
        int noLevels, unlocked, level, expected;
    };
    const Case cases[] = {
        {80, 6, 5, 7}, {80, 7, 0, 7}, {80, 80, 79, 80}, {80, 79, 79, 80}, {80, 1, 0, 2}, {3, 3, 5, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unlockedAfterWin(c.noLevels, c.unlocked, c.level), c.expected)
            << c.noLevels << " levels, " << c.unlocked << " unlocked, won " << c.level;
}

TEST(PlayRules, TheWinMessageByPackPositionLevelAndFinishedPacks) {
    // The finished array describes the three main packs as they were before the win.
    struct Case {
        int pack, level, noLevels;
        std::array<bool, 3> finished;
        WinKind kind;
    };
    using W = WinKind;
    // Only a pack's last level, noLevels - 1, can earn more than the level message. For packs 0 to
    // 2 a pack already finished gives the level message again, and the game message needs the
    // other two finished. From pack 3 on the last level gives the pack message whatever the array
    // says.
    const Case cases[] = {
        {0, 5, 80, {false, false, false}, W::level},  {0, 79, 80, {false, false, false}, W::pack},
        {0, 79, 80, {false, true, false}, W::pack},   {0, 79, 80, {false, true, true}, W::game},
        {0, 79, 80, {true, true, true}, W::level},    {0, 85, 90, {false, false, false}, W::level},
        {1, 89, 90, {false, false, false}, W::pack},  {1, 79, 90, {false, false, false}, W::level},
        {2, 99, 100, {true, true, false}, W::game},   {2, 99, 100, {true, false, false}, W::pack},
        {2, 98, 100, {true, true, false}, W::level},  {3, 29, 30, {true, true, true}, W::pack},
        {3, 28, 30, {false, false, false}, W::level}, {4, 79, 80, {false, false, false}, W::pack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winKind(c.pack, c.level, c.noLevels, c.finished), c.kind)
            << "pack " << c.pack << " level " << c.level << " finished " << c.finished[0] << c.finished[1]
            << c.finished[2];
}

TEST(PlayRules, MessageKeysAndSubstitution) {
    EXPECT_STREQ(winMessageKeys(WinKind::level).title, "congrat");
    EXPECT_STREQ(winMessageKeys(WinKind::level).body, "complete_level");
    EXPECT_STREQ(winMessageKeys(WinKind::pack).title, "packwon");
    EXPECT_STREQ(winMessageKeys(WinKind::pack).body, "complete_pack");
    EXPECT_STREQ(winMessageKeys(WinKind::game).title, "gamewon");
    EXPECT_STREQ(winMessageKeys(WinKind::game).body, "complete_game");
    // The replacement contains the searched text itself. Inserted text must not be searched again,
    // or the replacing would never end; so each of the two places grows once.
    EXPECT_EQ(replaceAll("%n% and %n%", "%n%", "%n%%n%"), "%n%%n% and %n%%n%");
    EXPECT_EQ(replaceAll("level %levelnumber%", "%levelnumber%", "80"), "level 80");
}

// The name a card's picture is looked up by: the game and the content check share it.
TEST(PlayRules, ACardsCleanNameDropsThePictureSuffixAndTheSpaceAround) {
    // The space around a name goes before the suffix is looked for, or " apple.png" followed by a
    // tab would keep its ending. Repeated suffixes all go, a bare ".png" leaves an empty name, and
    // "png" without the dot is an ordinary word.
    const struct {
        const char* name;
        const char* clean;
    } cases[] = {
        {"apple.png", "apple"},
        {" apple.png\t", "apple"},
        {"ice cream", "ice cream"},
        {"a.png.png", "a"},
        {" \r\n", ""},
        {".png", ""},
        {"png", "png"},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanCardName(c.name), c.clean) << '"' << c.name << '"';
}
