// kindred-tool lang show FILE: the table a translation file yields, as JSON with
// sorted keys, or the error that stops its loading (exit 1).
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "localization/TranslationFile.h"
#include "platform/store/Files.h"

namespace {

constexpr const char* kUsage = "  lang show FILE      the key/text table of a translation file, as JSON";

int langCommand(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "show") {
        std::fprintf(stderr, "usage:\n%s\n", kUsage);
        return 2;
    }
    const std::string& path = args[1];
    std::string error;
    std::optional<std::string> text = engine::files::readText(path, &error);
    if (!text) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", path.c_str(), error.c_str());
        return 1;
    }

    TranslationFile file = TranslationFile::Parse(*text);
    if (!file.ok()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), file.error->message.c_str());
        return 1;
    }
    // nlohmann's object is ordered by key, which gives the sorted listing.
    nlohmann::json table = nlohmann::json::object();
    for (const auto& [key, value] : file.fields) table[key] = value;
    // A file that is not valid UTF-8 still lists, with U+FFFD in place of bad bytes.
    std::string out = table.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", out.c_str());
    return 0;
}

}  // namespace

KINDRED_TOOL_COMMAND("lang", kUsage, langCommand);
