// The device's language as an English language name ("German", "Romanian").
//
// Read from the locale environment the way the C library does for messages:
// LC_ALL, then LC_MESSAGES, then LANG; the first non-empty one wins. The C and
// POSIX locales, and no locale at all, count as English. A known ISO 639-1 code
// gives its English name whether or not the game has a translation for it; an
// unknown code gives "Unknown". The environment is passed in as a lookup so
// that callers (and tests) can choose where it comes from.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Answers the value of an environment variable, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
std::optional<std::string> processEnvironment(const std::string& name);

// The English name of the device language, from the given environment.
std::string deviceLanguage(const EnvironmentLookup& environment = processEnvironment);

// The English name of the language of a locale name such as "de_DE.UTF-8",
// "pt-BR", "fr_CA@euro" or "C".
std::string languageNameOfLocale(std::string_view locale);

// The English name of a language code ("de", case-insensitive), or "Unknown".
std::string languageNameOfCode(std::string_view code);

}  // namespace engine
