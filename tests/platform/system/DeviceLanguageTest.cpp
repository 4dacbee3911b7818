/*
 * Checks how a language name is found from locale strings and from environment variables. The
 * locale tests hand a string straight to languageNameOfLocale, and another test runs a list of
 * two-letter codes through languageNameOfCode. The environment tests give deviceLanguage a lookup
 * function backed by a map, so the real environment of the machine is not consulted through it and
 * no variable has to be set or restored. Case tables feed the parameterized tests, and each entry
 * becomes a test of its own.
 */
#include "platform/system/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>

namespace {

using Env = std::map<std::string, std::string>;

// The lambda holds its own copy of the map, so it stays valid after the caller's map is gone. A
// name that is not in the map gives nullopt, while one set to "" gives an empty string; the order
// tests need both.
engine::EnvironmentLookup lookupIn(const Env& env) {
    return [env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
}

// One locale string and the English name expected for it. PrintTo has to stay in the same
// namespace as this type, or GoogleTest will not find it and prints raw bytes.
struct LocaleCase {
    const char* locale;
    const char* language;
};

// The name ctest shows for a case.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.locale << '"'; }

class DeviceLanguageLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageLocale, GivesTheEnglishName) {
    EXPECT_EQ(engine::languageNameOfLocale(GetParam().locale), GetParam().language);
}

// Region, encoding and modifier do not change the answer: "pt_PT.UTF-8@euro" counts as "pt". A
// hyphen separates as well as an underscore, and case is ignored, so "DE_de" is German. "iw" is
// the old code for Hebrew. "C", "POSIX" and an empty string mean English, but a code that is not
// known gives "Unknown". Length alone does not decide: "fil" is accepted and "deu" is not.
INSTANTIATE_TEST_SUITE_P(Locales, DeviceLanguageLocale,
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", "German"}, LocaleCase{"en_GB.UTF-8", "English"},
                                           LocaleCase{"fr_CA@euro", "French"}, LocaleCase{"it_IT", "Italian"},
                                           LocaleCase{"es_MX.ISO-8859-1", "Spanish"}, LocaleCase{"pt-BR", "Portuguese"},
                                           LocaleCase{"pt_PT.UTF-8@euro", "Portuguese"},
                                           LocaleCase{"ro_RO", "Romanian"}, LocaleCase{"nb_NO.UTF-8", "Norwegian"},
                                           LocaleCase{"zh_TW.UTF-8", "Chinese"}, LocaleCase{"iw_IL", "Hebrew"},
                                           LocaleCase{"fil_PH", "Filipino"}, LocaleCase{"DE_de", "German"},
                                           LocaleCase{"ja", "Japanese"}, LocaleCase{"C", "English"},
                                           LocaleCase{"C.UTF-8", "English"}, LocaleCase{"POSIX", "English"},
                                           LocaleCase{"", "English"}, LocaleCase{"xx_YY", "Unknown"},
                                           LocaleCase{"deu_DE", "Unknown"}, LocaleCase{"d", "Unknown"}));

TEST(DeviceLanguage, KnowsTheCommonLanguages) {
    const char* codes[] = {"af", "ar", "az", "be", "bg", "bn", "bs", "ca", "cs", "cy", "da", "de", "el", "en", "eo",
                           "es", "et", "eu", "fa", "fi", "fr", "ga", "gl", "gu", "he", "hi", "hr", "hu", "hy", "id",
                           "is", "it", "ja", "ka", "kk", "km", "kn", "ko", "lt", "lv", "mk", "ml", "mn", "mr", "ms",
                           "my", "nb", "ne", "nl", "pa", "pl", "pt", "ro", "ru", "si", "sk", "sl", "sq", "sr", "sv",
                           "sw", "ta", "te", "th", "tl", "tr", "uk", "ur", "uz", "vi", "zh", "zu"};
    // Only checks that a name exists, not which one, so a wrong name in the table would pass here.
    for (const char* code : codes) EXPECT_NE(engine::languageNameOfCode(code), "Unknown") << code;
}

// A set of variables and the language they should lead to. The name becomes part of the test's
// name, so it must be unique in the list and made of letters, digits or underscores.
struct EnvCase {
    const char* name;
    Env env;
    const char* language;
};

// The name ctest shows for a case.
void PrintTo(const EnvCase& c, std::ostream* os) { *os << c.name; }

class DeviceLanguageEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(DeviceLanguageEnvironment, TakesTheFirstNonEmptyVariable) {
    EXPECT_EQ(engine::deviceLanguage(lookupIn(GetParam().env)), GetParam().language);
}

// LC_ALL goes before LC_MESSAGES, and that before LANG. An empty LC_ALL is passed over, but "C" is
// a value like any other and ends the search, so German in LANG is not reached. LC_CTYPE is not
// asked at all, and with nothing set the answer is English.
INSTANTIATE_TEST_SUITE_P(
    Order, DeviceLanguageEnvironment,
    ::testing::Values(
        EnvCase{"Nothing", {}, "English"}, EnvCase{"LangOnly", {{"LANG", "fr_FR.UTF-8"}}, "French"},
        EnvCase{"MessagesBeatsLang", {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, "Italian"},
        EnvCase{"AllBeatsEverything",
                {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}},
                "German"},
        EnvCase{"EmptyAllIsSkipped", {{"LC_ALL", ""}, {"LANG", "es_ES.UTF-8"}}, "Spanish"},
        EnvCase{"OtherCategoriesIgnored", {{"LC_CTYPE", "de_DE.UTF-8"}, {"LANG", "pt_BR.UTF-8"}}, "Portuguese"},
        EnvCase{"CLocaleWins", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "English"},
        EnvCase{"LanguageOutsideTheGame", {{"LANG", "ro_RO.UTF-8"}}, "Romanian"}),
    [](const ::testing::TestParamInfo<EnvCase>& info) { return std::string(info.param.name); });

}  // namespace
