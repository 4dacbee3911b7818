// kindred-tool packs show FILE: the pack and level records the game builds
// from a pack file, as JSON with the records' field names, or the error that
// makes the game skip the file (exit 1).
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "levels/LevelsLoader.h"
#include "platform/store/Files.h"

namespace {

// Turns the text of a pack file into a LevelPack through LevelsLoader::ReadLevelPack, then copies
// that record into JSON and prints it. packsCommand drives the steps, packRecord builds the outer
// object and calls levelRecord for each level. The JSON goes to standard output and messages to
// standard error; the exit code is 2 for wrong arguments and 1 for a file that fails.
constexpr const char* kUsage = "  packs show FILE     the pack and level records a pack file yields, as JSON";

// ordered_json keeps insertion order, so the order of these assignments is the order of the
// printed fields.
nlohmann::ordered_json levelRecord(const Level& level) {
    nlohmann::ordered_json out;
    out["id"] = level.id;
    out["rows"] = level.rows;
    out["columns"] = level.columns;
    out["label"] = level.label;
    out["depends"] = level.depends;
    out["difficulty"] = static_cast<int>(level.difficulty);
    // Starting from array() makes a level without columns print [] instead of null.
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const Column& column : level.solutionColumns) groups.push_back(column.list);
    out["solutionColumns"] = groups;
    out["headers"] = level.headers;
    return out;
}

nlohmann::ordered_json packRecord(const LevelPack& pack) {
    nlohmann::ordered_json out;
    out["name"] = pack.name;
    out["id"] = pack.id;
    out["imagepack"] = pack.imagepack;
    // Taken from the record, not counted from pack.levels, so a mismatch between the two stays
    // visible.
    out["no_levels"] = pack.no_levels;
    out["no_levelsUnlocked"] = pack.no_levelsUnlocked;
    out["difficulty"] = static_cast<int>(pack.difficulty);
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Level& level : pack.levels) levels.push_back(levelRecord(level));
    out["levels"] = levels;
    return out;
}

int packsCommand(const std::vector<std::string>& args) {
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
    try {
        LevelPack pack = LevelsLoader::ReadLevelPack(*text);
        // With the default handler, dump would throw on invalid UTF-8 and the catch below would
        // report a pack that had loaded.
        std::string out = packRecord(pack).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        std::printf("%s\n", out.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        return 1;
    }
}

}  // namespace

KINDRED_TOOL_COMMAND("packs", kUsage, packsCommand);
