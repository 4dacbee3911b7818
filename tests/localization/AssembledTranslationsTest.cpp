// The translation tables the build writes into build/assets/Languages: every
// language must read cleanly and answer exactly the same keys, or a lookup that
// works in one language throws in another.
#include "localization/TranslationFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Has to stand before the table below, which uses it: globals of one source file are initialised
// in the order they are written.
const fs::path kLanguagesDir = fs::path(KINDRED_BUILD_DIR) / "assets" / "Languages";

struct BuiltTable {
    std::string language;
    fs::path path;
};

// The order carries meaning: the tests take the first entry as the English reference and the last
// as the fallback, and parsed_ uses the same indexes.
const std::vector<BuiltTable> kTables = {
    {"English", kLanguagesDir / "values.txt"},
    {"German", kLanguagesDir / "values_de.txt"},
    {"French", kLanguagesDir / "values_fr.txt"},
    {"Italian", kLanguagesDir / "values_it.txt"},
    {"Spanish", kLanguagesDir / "values_es.txt"},
    {"Portuguese", kLanguagesDir / "values_pt.txt"},
    {"fallback", kLanguagesDir / "values" / "values.txt"},
};

std::string readAll(const fs::path& path) {
    // Binary mode keeps line ends as they are, so tables are compared byte for byte. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> keysOf(const TranslationFile& file) {
    std::set<std::string> keys;
    for (const auto& entry : file.fields) keys.insert(entry.first);
    return keys;
}

// Upper case as far as the six languages go: no ASCII small letter and no
// small letter of Latin-1 (U+00DF..U+00FF, two bytes starting with 0xC3).
bool hasNoSmallLetters(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch >= 'a' && ch <= 'z') return false;
        // É is C3 89 and passes, while é is C3 A9 and is caught. The length check comes first, so
        // a C3 at the very end reads nothing past the text.
        if (ch == 0xC3 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x9F) return false;
    }
    return true;
}

class AssembledTranslations : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so no test indexes an
        // empty parsed_. All paths are checked before the first table is parsed.
        for (const auto& table : kTables)
            if (!fs::exists(table.path)) GTEST_SKIP() << table.path << " is not built";
        for (const auto& table : kTables) parsed_.push_back(TranslationFile::Parse(readAll(table.path)));
    }
    std::vector<TranslationFile> parsed_;
};

TEST_F(AssembledTranslations, EveryTableReadsWithoutError) {
    // The message is only evaluated when the check fails, so the error is not touched for a table
    // that read well.
    for (std::size_t i = 0; i < kTables.size(); ++i)
        EXPECT_TRUE(parsed_[i].ok()) << kTables[i].language << ": " << parsed_[i].error->message;
}

TEST_F(AssembledTranslations, EveryLanguageHoldsTheSameKeys) {
    const std::set<std::string> english = keysOf(parsed_[0]);
    for (std::size_t i = 1; i < kTables.size(); ++i) {
        const std::set<std::string> keys = keysOf(parsed_[i]);
        // Comparing in both directions names each missing key and each extra one, where comparing
        // the sets whole would only say that they differ.
        for (const auto& key : english) EXPECT_TRUE(keys.count(key)) << kTables[i].language << " lacks " << key;
        for (const auto& key : keys) EXPECT_TRUE(english.count(key)) << kTables[i].language << " adds " << key;
    }
}

TEST_F(AssembledTranslations, FallbackIsTheEnglishTable) {
    EXPECT_EQ(readAll(kTables.front().path), readAll(kTables.back().path));
}

TEST_F(AssembledTranslations, GameTextsKeepTheirShape) {
    const char* praise[] = {"great", "good_work", "nicely_done", "column_complete", "well_done", "very_good"};
    for (std::size_t i = 0; i < kTables.size(); ++i) {
        const auto& fields = parsed_[i].fields;
        const std::string& language = kTables[i].language;
        for (const char* key : praise) {
            // A missing key ends the test here, before at() below would throw for it.
            ASSERT_TRUE(fields.count(key)) << language << " lacks " << key;
            EXPECT_TRUE(hasNoSmallLetters(fields.at(key))) << language << " " << key << ": " << fields.at(key);
        }
        ASSERT_TRUE(fields.count("complete_level") && fields.count("complete_pack")) << language;
        // The placeholder must survive translation letter for letter, since a translated name
        // would no longer be found in the text.
        EXPECT_NE(fields.at("complete_level").find("%levelnumber%"), std::string::npos) << language;
        EXPECT_NE(fields.at("complete_pack").find("%levelpack%"), std::string::npos) << language;
    }
}

}  // namespace
