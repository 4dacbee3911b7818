/*
 * Converts between language values and names by array position, so kNames must keep the order of
 * the enum's numbers.
 */
#include "localization/Languages.h"

#include <array>

#include "platform/core/Ascii.h"

namespace {

constexpr std::array<std::string_view, 6> kNames = {"English", "German", "French", "Italian", "Spanish", "Portuguese"};

}  // namespace

std::string LanguageName(Languages language) {
    // A negative value becomes a huge unsigned index, so the single upper bound rejects it too.
    auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? std::string(kNames[index]) : std::string();
}

std::optional<Languages> LanguageFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Languages>(i);
    return std::nullopt;
}

std::string LowerCased(std::string text) { return engine::lowerAscii(text); }
