// Text labels: shrink-to-fit, line breaking, UTF-8, and where lines are drawn.
// The null renderer's metrics: a code point is 0.5 × size wide, a line 1.25 × size tall.
#include "UIFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using namespace uitest;

namespace {

// Each call makes its own renderer, so a test needs no shared one, and the function can be passed
// straight to layoutText and breakLines as their measuring callback.
Vec2 nullMetrics(float size, std::string_view s) {
    NullRenderer r;
    return r.measureText({}, size, s);
}

// fontSize is the largest size the layout may use and box the room it has; size and lines are what
// must come out. The box is in the same units as the sizes, not in pixels.
struct FitCase {
    const char* what;
    std::string text;
    int fontSize;
    Vec2 box;
    bool wrap;
    float size;
    std::vector<std::string> lines;
};

// The name ctest shows for a case.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

const FitCase kFits[] = {
    {"fits as it is", "Hello", 40, {200, 60}, true, 40, {"Hello"}},
    {"a long word shrinks to the width", "Donaudampfschifffahrt", 60, {300, 100}, true, 28, {"Donaudampfschifffahrt"}},
    {"words wrap before anything shrinks", "good work", 40, {150, 200}, true, 40, {"good", "work"}},
    {"line breaks always break; lines shrink to the height",
     "one\ntwo\nthree",
     40,
     {1000, 100},
     true,
     26,
     {"one", "two", "three"}},
    {"without wrapping one line shrinks to the width", "Hello world", 40, {100, 100}, false, 18, {"Hello world"}},
    {"letters count, not bytes", "Größenänderung", 40, {140, 100}, true, 20, {"Größenänderung"}},
    {"wrapping and shrinking together",
     "félicitations très bien",
     40,
     {200, 80},
     true,
     30,
     {"félicitations", "très bien"}},
    {"nothing to show keeps the size", "", 40, {10, 10}, true, 40, {""}},
};

class TextFitTest : public ::testing::TestWithParam<FitCase> {};

}  // namespace

// The lower limit of 2 lies far below each expected size, so the box decides the result and the
// limit does not. Comparing the lines as well as the size catches a layout that reaches the right
// size by dropping or splitting words.
TEST_P(TextFitTest, ShrinksUntilItFitsAndKeepsEveryWord) {
    const FitCase& c = GetParam();
    TextLayout l = layoutText(c.text, c.fontSize, 2, c.box, c.wrap, 1, nullMetrics);
    EXPECT_FLOAT_EQ(l.size, c.size);
    EXPECT_TRUE(l.fits);
    std::vector<std::string> lines;
    for (const TextLine& line : l.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFitTest, ::testing::ValuesIn(kFits));

// Calls breakLines directly at a fixed size, so no shrinking can hide where a line breaks. The
// WordBreaks value decides whether a word may break not at all, at its hyphens, or between any
// letters.
TEST(TextLayoutTest, LinesBreakAtSpacesAndAtSoftHyphensOfWordsTooWideForALine) {
    // At size 10 a code point is 5 wide: a width of 60 holds 12 of them.
    struct Case {
        const char* what;
        std::string text;
        float width;
        bool wrap;
        WordBreaks breaks;
        std::vector<std::string> lines;
    };
    const std::string shy = "\u00AD";
    const WordBreaks none = WordBreaks::none, hyphens = WordBreaks::atHyphens, anywhere = WordBreaks::anywhere;
    // An added hyphen counts towards the width. "Die Stachel-" is 12 code points and just fills
    // 60, while "Große Stachel-" is 14, needs 70 and moves down. Likewise "abcd-" needs 25 of 30,
    // but "abcdef-" would need 35. In the "Tiere" case "Tiere Stachel-" would fit in 70, yet the
    // word stays whole because its 14 letters fit a line of their own.
    const Case cases[] = {
        {"a word that fits shows no trace of its soft hyphen",
         "Stachel" + shy + "schwein",
         100,
         true,
         hyphens,
         {"Stachelschwein"}},
        {"a word too wide breaks there, with a hyphen",
         "Stachel" + shy + "schwein",
         50,
         true,
         hyphens,
         {"Stachel-", "schwein"}},
        {"a line takes as many parts as fit",
         "ab" + shy + "cd" + shy + "ef" + shy + "gh",
         30,
         true,
         hyphens,
         {"abcd-", "efgh"}},
        {"a word that fits a line of its own moves down whole",
         "Tiere Stachel" + shy + "schwein",
         70,
         true,
         hyphens,
         {"Tiere", "Stachelschwein"}},
        {"a word too wide starts on the line before when its first part fits there",
         "Die Stachel" + shy + "schweine",
         60,
         true,
         hyphens,
         {"Die Stachel-", "schweine"}},
        {"and on a line of its own when it does not",
         "Große Stachel" + shy + "schweine",
         60,
         true,
         hyphens,
         {"Große", "Stachel-", "schweine"}},
        {"the words after it join its last part",
         "Stachel" + shy + "schwein und Igel",
         60,
         true,
         hyphens,
         {"Stachel-", "schwein und", "Igel"}},
        {"a part wider than a line stands alone",
         "Donaudampf" + shy + "schiff",
         30,
         true,
         hyphens,
         {"Donaudampf-", "schiff"}},
        {"and is broken between letters only when that is allowed",
         "Donaudampf" + shy + "schiff",
         30,
         true,
         anywhere,
         {"Donaud", "ampf-", "schiff"}},
        {"a line break ends the broken word's line",
         "Stachel" + shy + "schwein\nIgel",
         50,
         true,
         hyphens,
         {"Stachel-", "schwein", "Igel"}},
        {"a word breaks after its hyphen", "martin-pêcheur", 40, true, hyphens, {"martin-", "pêcheur"}},
        {"no breaks inside words unless they are allowed",
         "Stachel" + shy + "schwein martin-pêcheur",
         50,
         true,
         none,
         {"Stachelschwein", "martin-pêcheur"}},
        {"one line without wrapping, its soft hyphens gone",
         "Stachel" + shy + "schwein Igel",
         10,
         false,
         none,
         {"Stachelschwein Igel"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const TextLine& line : breakLines(c.text, 10, c.width, c.wrap, c.breaks, nullMetrics)) {
            lines.push_back(line.text);
            // The reported width must match the text as returned, with any added hyphen counted
            // and the soft hyphens gone: "Stachel-" has to report 40, not 35. Alignment is
            // computed from this width.
            EXPECT_FLOAT_EQ(line.width, nullMetrics(10, line.text).x) << c.what << ": " << line.text;
        }
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Covers the choice between a smaller size with whole words and a larger one with broken words.
// The layout tries for whole words first, and the breaks it reports show which way it went.
TEST(TextLayoutTest, WordsStayWholeUnlessThatShrinksThemWellBelowTheLargestSize) {
    struct Case {
        const char* what;
        std::string text;
        int maxSize, minSize;
        Vec2 box;
        float size;
        WordBreaks breaks;
        std::vector<std::string> lines;
    };
    const std::string shy = "\u00AD";
    // "Naturkatastrophen" has 17 letters, so whole it fits a width of 100 at 11. That is close to
    // a maximum of 12 but far below 40, where breaking leaves "katastrophen" as the widest line
    // and allows 16. The 17-letter case gains nothing, as its first part plus a hyphen is again 17
    // wide. In a width of 50 "katastrophen" needs 60 even at the minimum of 10, so only a break
    // between letters is left.
    const Case cases[] = {
        {"whole while it shrinks little",
         "Natur" + shy + "katastrophen",
         12,
         10,
         {100, 100},
         11,
         WordBreaks::none,
         {"Naturkatastrophen"}},
        {"at its soft hyphen when whole it would shrink a lot",
         "Natur" + shy + "katastrophen",
         40,
         10,
         {100, 100},
         16,
         WordBreaks::atHyphens,
         {"Natur-", "katastrophen"}},
        {"whole, however small, when breaking gains nothing",
         "abcdefghijklmnop" + shy + "q",
         40,
         10,
         {100, 100},
         11,
         WordBreaks::none,
         {"abcdefghijklmnopq"}},
        {"after its hyphen likewise",
         "martin-pêcheur",
         40,
         16,
         {100, 100},
         28,
         WordBreaks::atHyphens,
         {"martin-", "pêcheur"}},
        {"between letters when even its parts are too wide",
         "Natur" + shy + "katastrophen",
         40,
         10,
         {50, 100},
         10,
         WordBreaks::anywhere,
         {"Natur-", "katastroph", "en"}},
    };
    for (const Case& c : cases) {
        TextLayout l = layoutText(c.text, c.maxSize, c.minSize, c.box, true, 1, nullMetrics);
        EXPECT_FLOAT_EQ(l.size, c.size) << c.what;
        // Checked apart from the lines, because the mode also tells whether a break was allowed at
        // all and not just whether one shows in the text.
        EXPECT_EQ(l.breaks, c.breaks) << c.what;
        std::vector<std::string> lines;
        for (const TextLine& line : l.lines) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// A badge in the box's top-right corner: lines placed as the label aligns
// them never reach into it, whatever the size they end at.
TEST(TextLayoutTest, NoLineEntersTheCornerKeptClear) {
    struct Case {
        const char* what;
        std::string text;
        Vec2 alignment;
        float size;
    };
    const Case cases[] = {
        {"a short centred word stays at its size", "ab", {0.5f, 0.5f}, 40},
        {"three centred lines shrink until the first clears it", "abcd efgh ijkl", {0.5f, 0.5f}, 32},
        {"left-aligned lines clear it by their own width", "abcd efgh ijkl", {0, 0}, 40},
    };
    // The first pair in keep is the corner's width and height, the second the alignment, which
    // each case fills in. At 40 three centred lines are 150 tall, so the first starts 5 below the
    // top and ends at x 90, inside the corner. At 32 they are 120 tall and the first starts at 20,
    // just below it; at 33 it would still start at about 18.
    const Vec2 box{100, 160};
    const KeepClear keep{{20, 20}, {0, 0}};
    for (const Case& c : cases) {
        KeepClear k = keep;
        k.alignment = c.alignment;
        TextLayout l = layoutText(c.text, 40, 10, box, true, 1, nullMetrics, k);
        EXPECT_FLOAT_EQ(l.size, c.size) << c.what;
        EXPECT_TRUE(l.fits) << c.what;
        // Measured downwards from the box's top edge, with alignment 0 meaning top or left. This
        // works out the placement again from the alignment alone, so the test does not lean on the
        // layout's own idea of what is clear.
        float top = (box.y - l.height()) * c.alignment.y;
        for (const TextLine& line : l.lines) {
            float right = (box.x - line.width) * c.alignment.x + line.width;
            // A line passes if it starts below the corner, which is 20 tall, or ends left of it,
            // at 100 - 20 = 80. Clearing one side is enough.
            EXPECT_TRUE(top >= 20 || right <= 80) << c.what << ": \"" << line.text << "\"";
            top += l.lineAdvance;
        }
    }
    // Without a corner the same lines fill the box at the largest size.
    EXPECT_FLOAT_EQ(layoutText("abcd efgh ijkl", 40, 10, box, true, 1, nullMetrics).size, 40);
}

TEST(TextLayoutTest, PortugueseRepeatsTheHyphenOfACompoundAtTheNextLine) {
    struct Case {
        const char* what;
        std::string text;
        Typography typography;
        std::vector<std::string> lines;
    };
    // The flag turns the repeated hyphen on; the default Typography in the last case leaves it
    // off, with the same word and width.
    const Typography portuguese{true};
    const Case cases[] = {
        {"its own hyphen, repeated", "guarda-chuva", portuguese, {"guarda-", "-chuva"}},
        {"its own hyphens, each repeated", "bem-te-vi-real", portuguese, {"bem-te-", "-vi-real"}},
        {"a soft hyphen, not repeated", "guarda\u00ADchuva", portuguese, {"guarda-", "chuva"}},
        {"elsewhere, not repeated", "guarda-chuva", {}, {"guarda-", "chuva"}},
    };
    for (const Case& c : cases) {
        // At 10 a letter is 5 wide: 8 letters to a line.
        std::vector<std::string> lines;
        for (const TextLine& line : breakLines(c.text, 10, 40, true, WordBreaks::atHyphens, nullMetrics, c.typography))
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(TextLayoutTest, ANoBreakSpaceKeepsAShortWordWithTheNext) {
    const std::string nbsp = "\u00A0";
    // Largest and smallest size are both 20, so shrinking cannot resolve the line. The second line
    // is 7 code points, 70 wide, and just fits; the no-break space stays in its text as it was
    // written.
    TextLayout l = layoutText("Fruits \u00E0" + nbsp + "noyau", 20, 20, {70, 100}, true, 1, nullMetrics);
    std::vector<std::string> lines;
    for (const TextLine& line : l.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Fruits", "\u00E0" + nbsp + "noyau"}));
}

// At the minimum size of 2 a letter is 1 wide, so the whole word needs 13 where the box has 5.
// Breaking between letters is the last resort, at the smallest size.
TEST(TextLayoutTest, TextThatCannotFitIsBrokenBetweenLettersNotCut) {
    std::string text = "Übermäßigkeit";  // 13 code points
    TextLayout l = layoutText(text, 40, 2, {5, 100}, true, 1, nullMetrics);
    EXPECT_FLOAT_EQ(l.size, 2);
    std::string joined;
    for (const TextLine& line : l.lines) {
        // The small allowance is for float rounding; a full line of five letters is exactly as
        // wide as the box.
        EXPECT_LE(line.width, 5.001f);
        joined += line.text;
    }
    // Equality shows that no letter is lost and also that breaks between letters add no hyphen.
    EXPECT_EQ(joined, text);
}

TEST(TextLayoutTest, MarksOnOneLetterAndTheLengthAreBounded) {
    const std::string acute = "\u0301";
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    struct Case {
        const char* what;
        std::string text;
        std::string bounded;
    };
    // The limits count different things: marks per letter, and bytes for the whole text. "ü" takes
    // two bytes in UTF-8, so the byte limit leaves half as many letters. The last case stacks
    // marks too, but stays under the limit and must come through unchanged.
    const Case cases[] = {
        {"a letter under 100,000 marks keeps 16", "P" + repeat(acute, 100000) + "lay",
         "P" + repeat(acute, kMaxMarksPerCluster) + "lay"},
        {"each letter has its own marks", repeat("a" + repeat(acute, 20), 3),
         repeat("a" + repeat(acute, kMaxMarksPerCluster), 3)},
        {"a long text is cut between letters", repeat("ü", 3000), repeat("ü", kMaxLabelBytes / 2)},
        {"real text is left as it is", "Größe é\u0323 ạ\u0302 עִבְרִית", "Größe é\u0323 ạ\u0302 עִבְרִית"},
    };
    for (const Case& c : cases) EXPECT_EQ(boundedText(c.text), c.bounded) << c.what;

    // What the layout hands to the shaper stays near the text's bounded size,
    // however the lines are searched for.
    std::size_t shaped = 0;
    // Adds up the bytes of every string the layout asks to have measured, including the repeated
    // tries at different sizes, and otherwise answers as nullMetrics does.
    MeasureText counting = [&](float size, std::string_view line) {
        shaped += line.size();
        return nullMetrics(size, line);
    };
    // After bounding, "P", 16 marks and "lay" are 20 code points, 20 wide at size 2, which makes
    // four lines of 5. They take 36 bytes, so 4096 leaves room for over a hundred full passes,
    // while measuring the unbounded text once would already break the limit.
    TextLayout l = layoutText(cases[0].text, 40, 2, {5, 5}, true, 1, counting);
    EXPECT_EQ(l.lines.size(), 4u);
    EXPECT_LT(shaped, 4096u);
}

using TextWidgetTest = UIFixture;

TEST_F(TextWidgetTest, DrawsEachLineWhereItsAlignmentPutsIt) {
    struct Case {
        TextAnchor alignment;
        Vec2 origin;  // window pixels at scale 0.5
    };
    // Box (100, 100, 400, 100); "abcd" at 60 is 120 wide and 75 tall.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {50, 62.5f}},
        {TextAnchor::MiddleCenter, {120, 56.25f}},
        {TextAnchor::LowerRight, {190, 50}},
    };
    GameObject& root = canvas();
    Text& text = box(root, "Label", {100, 100, 400, 100}).addComponent<Text>();
    text.text = "abcd";
    text.fontSize = 60;
    for (const Case& c : cases) {
        text.alignment = c.alignment;
        frame();
        // The label is the only thing in the scene that draws text, and its command comes last.
        // The reference is fetched anew after each frame, since it belongs to that frame's list.
        const DrawCommand& drawn = renderer.lastFrame().commands().back();
        ASSERT_EQ(drawn.kind, DrawCommand::Kind::Text);
        EXPECT_EQ(drawn.text, "abcd");
        EXPECT_FLOAT_EQ(drawn.pixelSize, 30);
        EXPECT_FLOAT_EQ(drawn.dest.x, c.origin.x);
        EXPECT_FLOAT_EQ(drawn.dest.y, c.origin.y);
    }
}

// The size is chosen in canvas units, so it must not depend on the window: 21 letters at 28 are
// 294 wide in a box of 300 at each of the three widths. The height follows the width to keep the
// same 9:16 shape.
TEST_F(TextWidgetTest, ShrinksForTheWindowItIsDrawnIn) {
    GameObject& root = canvas();
    Text& text = box(root, "Label", {0, 0, 300, 100}).addComponent<Text>();
    text.text = "Donaudampfschifffahrt";
    text.fontSize = 60;
    for (int w : {540, 1080, 2160}) {
        setWindow(w, w * 16 / 9);
        frame();
        EXPECT_FLOAT_EQ(text.shownFontSize(), 28) << w;
        EXPECT_EQ(renderer.drawnTexts(), std::vector<std::string>{"Donaudampfschifffahrt"});
    }
    text.setEnabled(false);
    frame();
    EXPECT_TRUE(renderer.drawnTexts().empty()) << "a disabled label is not drawn";
}

TEST_F(TextWidgetTest, DrawsAHyphenWhereAWordBreaksAndNothingWhereItDoesNot) {
    GameObject& root = canvas();
    Text& text = box(root, "Label", {0, 0, 200, 200}).addComponent<Text>();
    text.fontSize = 40;
    text.minFontSize = 40;  // so that the word breaks rather than shrinks
    const std::string word = "Stachel\u00ADschwein";
    struct Case {
        float width;
        std::vector<std::string> drawn;
    };
    // At 40 a code point is 20 wide. The whole word needs 280 and fits in 300, but not in 200,
    // where "Stachel-" takes 160.
    const Case cases[] = {{300, {"Stachelschwein"}}, {200, {"Stachel-", "schwein"}}};
    for (const Case& c : cases) {
        text.gameObject().rect().sizeDelta = {c.width, 200};
        text.text = word;
        frame();
        EXPECT_EQ(renderer.drawnTexts(), c.drawn) << c.width;
    }
}
