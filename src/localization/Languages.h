// The six languages a player can choose. The name of each value is also the
// language's name everywhere else: in the tag table, in LanguageManager's
// `language` and under the preference key "Language".
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Languages : int {
    English = 0,
    German = 1,
    French = 2,
    Italian = 3,
    Spanish = 4,
    Portuguese = 5,
};

// "English" for Languages::English and so on; "" for a value outside the six.
std::string LanguageName(Languages language);

// The value whose name is exactly `name`, or nothing.
std::optional<Languages> LanguageFromName(std::string_view name);

// `text` with its ASCII capitals lowered: pack names and captions are written
// capitalised, their keys are not.
std::string LowerCased(std::string text);
