/*
 * Works out the English name of the user's language from the locale variables. deviceLanguage
 * picks the variable that decides, languageNameOfLocale cuts the language code out of its value,
 * and languageNameOfCode looks that code up in a sorted table. The environment comes in as a
 * function, so a caller can supply its own values. "English" stands for no stated language,
 * "Unknown" for a code the table lacks.
 */
#include "platform/system/DeviceLanguage.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <utility>

#include "platform/core/Ascii.h"

namespace engine {

namespace {

// ISO 639-1 codes, with the few withdrawn ones that old systems still report
// ("iw", "in", "ji") and some three-letter codes used where no two-letter code
// exists. Kept sorted by code for the binary search.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},
    {"am", "Amharic"},
    {"ar", "Arabic"},
    {"as", "Assamese"},
    {"ast", "Asturian"},
    {"az", "Azerbaijani"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bn", "Bengali"},
    {"bo", "Tibetan"},
    {"br", "Breton"},
    {"bs", "Bosnian"},
    {"ca", "Catalan"},
    {"cs", "Czech"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"el", "Greek"},
    {"en", "English"},
    {"eo", "Esperanto"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fa", "Persian"},
    {"fi", "Finnish"},
    {"fil", "Filipino"},
    {"fo", "Faroese"},
    {"fr", "French"},
    {"fy", "Western Frisian"},
    {"ga", "Irish"},
    {"gd", "Scottish Gaelic"},
    {"gl", "Galician"},
    {"gu", "Gujarati"},
    {"ha", "Hausa"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "Croatian"},
    {"ht", "Haitian Creole"},
    {"hu", "Hungarian"},
    {"hy", "Armenian"},
    {"id", "Indonesian"},
    {"ig", "Igbo"},
    {"in", "Indonesian"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"iw", "Hebrew"},
    {"ja", "Japanese"},
    {"ji", "Yiddish"},
    {"jv", "Javanese"},
    {"ka", "Georgian"},
    {"kk", "Kazakh"},
    {"km", "Khmer"},
    {"kn", "Kannada"},
    {"ko", "Korean"},
    {"ku", "Kurdish"},
    {"ky", "Kyrgyz"},
    {"la", "Latin"},
    {"lb", "Luxembourgish"},
    {"lo", "Lao"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"mg", "Malagasy"},
    {"mi", "Maori"},
    {"mk", "Macedonian"},
    {"ml", "Malayalam"},
    {"mn", "Mongolian"},
    {"mr", "Marathi"},
    {"ms", "Malay"},
    {"mt", "Maltese"},
    {"my", "Burmese"},
    {"nb", "Norwegian"},
    {"ne", "Nepali"},
    {"nl", "Dutch"},
    {"nn", "Norwegian"},
    {"no", "Norwegian"},
    {"oc", "Occitan"},
    {"or", "Odia"},
    {"pa", "Punjabi"},
    {"pl", "Polish"},
    {"ps", "Pashto"},
    {"pt", "Portuguese"},
    {"qu", "Quechua"},
    {"rm", "Romansh"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"rw", "Kinyarwanda"},
    {"sd", "Sindhi"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"so", "Somali"},
    {"sq", "Albanian"},
    {"sr", "Serbian"},
    {"sv", "Swedish"},
    {"sw", "Swahili"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"tg", "Tajik"},
    {"th", "Thai"},
    {"tk", "Turkmen"},
    {"tl", "Tagalog"},
    {"tr", "Turkish"},
    {"tt", "Tatar"},
    {"ug", "Uyghur"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"uz", "Uzbek"},
    {"vi", "Vietnamese"},
    {"xh", "Xhosa"},
    {"yi", "Yiddish"},
    {"yo", "Yoruba"},
    {"zh", "Chinese"},
    {"zu", "Zulu"},
};

// The binary search below gives right answers only on sorted data, so an entry added in the wrong
// place stops the build. Letters compare one by one: "fil" belongs after "fi" and before "fo".
static_assert(std::is_sorted(std::begin(kLanguages), std::end(kLanguages),
                             [](const auto& a, const auto& b) { return a.first < b.first; }),
              "the language table must stay sorted by code");

}  // namespace

std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Keeps an unset variable apart from one set to an empty text; deviceLanguage passes over
    // both.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string deviceLanguage(const EnvironmentLookup& environment) {
    // The order is the POSIX precedence for messages: LC_ALL overrides LC_MESSAGES, and LANG is
    // the last resort.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = environment(name);
        // The first value that is not empty decides alone. If its language is not in the table the
        // answer is "Unknown", and later variables are not tried.
        if (value && !value->empty()) return languageNameOfLocale(*value);
    }
    return "English";
}

std::string languageNameOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the BCP 47 form with "-".
    std::string_view code = locale.substr(0, locale.find_first_of("_-.@"));
    // "de_AT.UTF-8" is cut to "de", and "C.UTF-8" to "C", which names no language and so counts as
    // English. A value without a separator is used whole.
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    return languageNameOfCode(code);
}

std::string languageNameOfCode(std::string_view code) {
    // The table's codes are in lower case, so "DE" would not match without this step.
    std::string lower = lowerAscii(code);
    auto it = std::lower_bound(std::begin(kLanguages), std::end(kLanguages), lower,
                               [](const auto& entry, const std::string& c) { return entry.first < c; });
    // lower_bound gives the first entry not below the code, which need not be equal: "xx" lands on
    // "yi", and "zz" on the end, which must not be dereferenced.
    if (it != std::end(kLanguages) && it->first == lower) return std::string(it->second);
    return "Unknown";
}

}  // namespace engine
