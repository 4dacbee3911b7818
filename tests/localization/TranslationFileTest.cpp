/*
 * Checks how a translation text is split into keys and texts. The table-driven cases parse a short
 * input, require that no error is set and compare the entries through an ordered copy. The
 * separate tests at the end cover equal results for both kinds of line ends, duplicate keys with
 * the line number they report, and keys that differ only in a space. Parse reports a duplicate in
 * `error` and still returns the entries read before it, so a caller has to look at ok() as well as
 * at `fields`.
 */
#include "localization/TranslationFile.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>

namespace {

using Table = std::map<std::string, std::string>;

// Copies the entries into an ordered map, so comparisons and failure output do not depend on the
// order in which `fields` holds them.
Table sorted(const TranslationFile& file) { return Table(file.fields.begin(), file.fields.end()); }

struct FormatCase {
    const char* name;
    std::string text;
    Table expected;
};

// The name ctest shows for a case.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class TranslationFileFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TranslationFileFormat, GivesTheTable) {
    const FormatCase& c = GetParam();
    TranslationFile file = TranslationFile::Parse(c.text);
    // The message is only evaluated when the check fails, which is the case in which `error` holds
    // a value.
    EXPECT_TRUE(file.ok()) << file.error->message;
    EXPECT_EQ(sorted(file), c.expected);
}

// In these literals "\\n" is a backslash followed by an n inside the file, while "\n" ends a line.
// So "a=one\\ntwo\\n\n" is a single line whose text becomes "one", a newline, "two" and a newline.
// Only a CR directly before LF belongs to the line end: "a=1\r\r\n" keeps the first CR in the
// text.
INSTANTIATE_TEST_SUITE_P(
    Rules, TranslationFileFormat,
    ::testing::Values(
        FormatCase{"Empty", "", {}}, FormatCase{"LfLines", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        FormatCase{"CrLfLines", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        FormatCase{"MixedLineEnds", "a=1\r\nb=2\nc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        FormatCase{"LoneCrIsNotABreak", "a=1\rb=2\n", {{"a", "1\rb=2"}}},
        FormatCase{"CrBeforeCrLfStays", "a=1\r\r\n", {{"a", "1\r"}}},
        FormatCase{"CrAtEndOfFileStays", "a=1\r", {{"a", "1\r"}}},
        FormatCase{"LinesWithoutEqualsIgnored", "\n\nplain words\r\n\na=1\n", {{"a", "1"}}},
        FormatCase{"SpacesAroundEqualsKept", " key = text \n", {{" key ", " text "}}},
        FormatCase{"SecondEqualsBelongsToText", "a=b=c\n", {{"a", "b=c"}}},
        FormatCase{"EmptyText", "a=\n", {{"a", ""}}}, FormatCase{"EmptyKey", "=text\n", {{"", "text"}}},
        FormatCase{"CommentEvenWithEquals", "#a=1\nb=2\n", {{"b", "2"}}},
        FormatCase{"HashAfterSpaceIsAnEntry", " #a=1\n", {{" #a", "1"}}},
        FormatCase{"HashInsideKey", "a#b=1\n", {{"a#b", "1"}}},
        FormatCase{"BackslashNInTextIsNewline", "a=one\\ntwo\\n\n", {{"a", "one\ntwo\n"}}},
        FormatCase{"BackslashNInKeyStays", "a\\nb=x\\ny\n", {{"a\\nb", "x\ny"}}},
        FormatCase{"OtherEscapesStay", "a=tab\\t quote\\\" back\\\\\n", {{"a", "tab\\t quote\\\" back\\\\"}}},
        FormatCase{"KeysAreCaseSensitive", "Great=1\ngreat=2\n", {{"Great", "1"}, {"great", "2"}}},
        FormatCase{"Utf8TextKept", "gamewon=Spiel gewonnen – schön!\n", {{"gamewon", "Spiel gewonnen – schön!"}}},
        FormatCase{"LeadingByteOrderMarkDropped", "\xEF\xBB\xBF#comment=x\na=1\n", {{"a", "1"}}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(TranslationFile, CrLfAndLfGiveTheSameTable) {
    const std::string lf = "# labels\nplay=Play\n\nhelp_text=Drag\\nDrop\n x = y \n";
    std::string crlf;
    for (char ch : lf) {
        // Puts a CR before every LF and changes nothing else, so both inputs have the same lines.
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    EXPECT_EQ(sorted(TranslationFile::Parse(lf)), sorted(TranslationFile::Parse(crlf)));
}

TEST(TranslationFile, DuplicateKeyStopsAtItsLineAndKeepsEarlierEntries) {
    TranslationFile file = TranslationFile::Parse(
        "# header\r\n"
        "a=1\r\n"
        "b=2\r\n"
        "\r\n"
        "a=again\r\n"
        "c=3\r\n");
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error->line, 5);
    EXPECT_EQ(file.error->key, "a");
    EXPECT_NE(file.error->message.find("line 5"), std::string::npos);
    EXPECT_NE(file.error->message.find("\"a\""), std::string::npos);
    EXPECT_EQ(sorted(file), (Table{{"a", "1"}, {"b", "2"}}));
}

TEST(TranslationFile, LineNumbersCountLoneCrAsPartOfALine) {
    TranslationFile file = TranslationFile::Parse("a=1\rstill line one\nb=2\n=x\n=y\n");
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error->line, 4);
    EXPECT_EQ(file.error->key, "");
    EXPECT_EQ(file.fields.size(), 3u);
}

TEST(TranslationFile, KeysDifferingOnlyInSpacesAreDistinct) {
    TranslationFile file = TranslationFile::Parse("a=1\na =2\n");
    EXPECT_TRUE(file.ok());
    EXPECT_EQ(file.fields.size(), 2u);
}

}  // namespace
