/*
 * Fills LevelPacks from JSON texts, taken from the packaged resources or, in debug loading, from a
 * folder on disk. Both ways lead through LoadOne, which parses a pack, appends it, notes its id
 * and then removes levels the board cannot show. A pack that fails is logged and skipped, so the
 * others still load. Sorting and the levelsLoaded callback come last, when the list is complete.
 */
#include "levels/LevelsLoader.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "platform/store/Storage.h"
#include "platform/core/Log.h"
#include "localization/LanguageManager.h"
#include "platform/store/Files.h"
#include "platform/store/JsonNode.h"
#include "platform/store/Resources.h"
#include "puzzle/BoardShape.h"

namespace {

std::string readText(const engine::JsonNode& node) { return node.textOrEmpty(); }

int readInt(const engine::JsonNode& node) { return node.asLenientInt(); }

// Builds one level from its JSON node; the difficulty is handed in because it is stored on the
// pack. Throws LevelPackError when there are too many groups.
Level readLevel(const engine::JsonNode& node, Difficulty difficulty) {
    Level level;
    level.id = readInt(node["id"]);
    level.label = readText(node["label"]);
    // The file lists each group as a row; the board shows it as a column.
    level.rows = readInt(node["columns"]);
    // A file with "rows" 4 and "columns" 3 gives a board of four columns and three rows.
    level.columns = readInt(node["rows"]);
    level.depends = readInt(node["depends"]);
    level.difficulty = difficulty;
    // Tested before the reserves and the loop below, so that an absurd number in a file costs no
    // memory or time.
    if (level.columns > LevelsLoader::kMaxGroups)
        throw LevelPackError("level " + std::to_string(level.id) + " asks for " + std::to_string(level.columns) +
                             " groups");
    // A negative count would turn into an enormous size in the casts.
    if (level.columns > 0) {
        level.headers.reserve(static_cast<std::size_t>(level.columns));
        level.solutionColumns.reserve(static_cast<std::size_t>(level.columns));
    }
    // The keys count from 1: "row1", "row2" and so on. A row without elements still adds an empty
    // header and group, which keeps both lists as long as the level has columns.
    for (int k = 1; k <= level.columns; ++k) {
        engine::JsonNode elements = node["row" + std::to_string(k)];
        int count = elements.count();
        Column group;
        std::string header;
        if (count > 0) {
            // The last element is the group's header and those before it are its cards: ["a", "b",
            // "c", "H"] gives three cards under H.
            header = readText(elements[count - 1]);
            group.list.reserve(static_cast<std::size_t>(count - 1));
            for (int i = 0; i < count - 1; ++i) group.list.push_back(readText(elements[i]));
        }
        level.headers.push_back(std::move(header));
        level.solutionColumns.push_back(std::move(group));
    }
    return level;
}

}  // namespace

void LevelsLoader::start() { LoadLevels(); }

void LevelsLoader::LoadLevels() {
    LevelPacks.clear();
    // Cleared along with the packs; otherwise a second load would report packs as duplicates of
    // their own earlier copies.
    sourceById_.clear();
    if (doDebugLoading) {
        LoadLevelsDebug();
        // Falls back to the packaged packs when the folder gave none, whether it was empty or its
        // files failed.
        if (LevelPacks.empty()) LoadLevelFiles();
    } else {
        LoadLevelFiles();
    }
    // Stable, so packs with the same id stay in the order they were read.
    std::stable_sort(LevelPacks.begin(), LevelPacks.end(),
                     [](const LevelPack& a, const LevelPack& b) { return a.id < b.id; });
    if (levelsLoaded) levelsLoaded();
}

void LevelsLoader::LoadLevelFiles() {
    for (const engine::TextResource& resource : engine::Storage::current().resources().loadAllTexts(loadPath))
        LoadOne(resource.name, resource.text);
}

void LevelsLoader::LoadLevelsDebug() {
    std::string folder = engine::Storage::current().dataDir() + loadPathDebug;
    // Created when absent, so that there is a folder to put packs in.
    if (!engine::files::directoryExists(folder)) engine::files::createDirectory(folder);
    engine::Log::info("Loading levelpacks from: " + folder);
    std::vector<std::string> files = engine::files::listFiles(folder);
    if (files.empty()) engine::Log::info("No files found. " + folder);
    for (const std::string& file : files) {
        // Lowered before the comparison, so "PACK.JSON" is read too.
        std::string extension = LowerCased(Extension(file));
        if (extension != ".json") continue;
        std::string error;
        std::optional<std::string> text = engine::files::readText(file, &error);
        if (!text) {
            engine::Log::error("Level pack " + file + " cannot be read: " + error);
            continue;
        }
        LoadOne(file, *text);
    }
}

// Returns false when the pack as a whole was refused, and true once it is in the list, even if
// some of its levels were then dropped.
bool LevelsLoader::LoadOne(const std::string& source, const std::string& text) {
    try {
        LoadLevelPackFromJson(text);
        // emplace keeps the first source of an id, so later packs with that id are reported
        // against it. They stay in the list all the same.
        auto [first, added] = sourceById_.emplace(LevelPacks.back().id, source);
        if (!added)
            engine::Log::warning("Level packs " + first->second + " and " + source + " have the same id " +
                                 std::to_string(LevelPacks.back().id) +
                                 "; their progress is told apart only by the order they are read in");
    } catch (const std::exception& e) {
        engine::Log::error("Level pack " + source + " skipped: " + e.what());
        return false;
    }
    // A level of another shape could never be won and would send the board
    // reading past its widgets on every frame.
    std::vector<Level>& levels = LevelPacks.back().levels;
    std::size_t entry = 0;
    std::erase_if(levels, [&](const Level& level) {
        // Counts removed levels too, so the number logged is the level's place in the file,
        // starting from 1.
        ++entry;
        std::string why = boardMisfit(level);
        if (why.empty()) return false;
        engine::Log::error("Level pack " + source + ": level " + std::to_string(level.id) + " (entry " +
                           std::to_string(entry) + ") skipped: " + why);
        return true;
    });
    return true;
}

void LevelsLoader::LoadLevelPackFromJson(const std::string& jsonLevelPack) {
    // ReadLevelPack throws before anything is appended, so a refused pack leaves the list
    // unchanged.
    LevelPacks.push_back(ReadLevelPack(jsonLevelPack));
}

// Parses a pack without touching the loader's lists. A JSON error is rethrown as LevelPackError,
// and one level refused by readLevel refuses the whole pack.
LevelPack LevelsLoader::ReadLevelPack(std::string_view jsonLevelPack) {
    engine::JsonNode root;
    try {
        root = engine::JsonNode::parse(jsonLevelPack);
    } catch (const engine::JsonError& e) {
        throw LevelPackError(e.what());
    }
    // Valid JSON that is no pack at all (a list, a number) would otherwise
    // become a nameless pack without levels and hide the packaged ones.
    if (!root.isObject()) throw LevelPackError("the file holds no pack object");
    LevelPack pack;
    pack.name = readText(root["name"]);
    pack.imagepack = readText(root["imagepack"]);
    pack.id = readInt(root["id"]);
    pack.no_levels = readInt(root["no_levels"]);
    pack.difficulty = static_cast<Difficulty>(readInt(root["difficulty"]));
    std::vector<engine::JsonNode> levels = root["levels"].children();
    pack.levels.reserve(levels.size());
    for (const engine::JsonNode& level : levels) pack.levels.push_back(readLevel(level, pack.difficulty));
    return pack;
}

// Gives the extension with its dot: "a/b.tar.gz" gives ".gz". A dot in a folder name does not
// count, so "v1.2/pack" gives nothing, and neither does a name ending in a dot.
std::string LevelsLoader::Extension(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
    return std::string(name.substr(dot));
}
