// The level loader: reads every pack file at start into the game's one list
// of packs, ordered by id, and reports through `levelsLoaded` that the packs
// exist (the game controller listens, from the wiring on).
//
// Packs come from the packaged resources below "Levels/", or, with
// `doDebugLoading`, first from the ".json" files (extension in any case) of
// the developer folder "/Levels/" in the private data directory; when that
// gives no pack at all the packaged ones are read instead. Packs with equal
// ids keep the order in which they were read, with a warning naming both
// files. A file that cannot be read or parsed is skipped with an error line
// naming it; the other packs load. A level whose groups do not fit the board
// (puzzle/BoardShape.h) is left out of its pack with an error line naming the
// file and the level; the pack's other levels load.
//
// Pack file reading rules: a text field takes the value's text (an object, an
// array or a missing key give ""); an integer field takes the value's text
// read as a decimal integer with optional surrounding white space and sign
// (anything else gives 0). A level's "columns" counts the cards of a group
// and becomes Level.rows; its "rows" counts the groups and becomes
// Level.columns. Group K (from 1) is the array "row" + K: its card names,
// then its header key.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "puzzle/LevelPack.h"

// Everything the pack reader refuses: text that is no JSON, JSON that is no
// pack, a level asking for more groups than any board.
class LevelPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelsLoader : public engine::ComponentOf<LevelsLoader> {
public:
    // Below the private data directory.
    static constexpr const char* loadPathDebug = "/Levels/";
    // Below the packaged resources.
    static constexpr const char* loadPath = "Levels/";
    // A level asking for more groups than this is refused with its file: no
    // board comes near it, and the loader would build every one of them.
    static constexpr int kMaxGroups = 10000;

    bool doDebugLoading = false;
    std::vector<LevelPack> LevelPacks;
    // Called once every pack is read; what it throws leaves LoadLevels.
    std::function<void()> levelsLoaded;

    void start() override;

    void LoadLevels();
    void LoadLevelFiles();
    void LoadLevelsDebug();
    // Appends the pack of one pack file's text as it stands, every level
    // included; throws LevelPackError, appending nothing then.
    void LoadLevelPackFromJson(const std::string& jsonLevelPack);

    // The records one pack file's text yields, without touching any list;
    // throws LevelPackError.
    static LevelPack ReadLevelPack(std::string_view jsonLevelPack);
    // The extension of a file name with its dot, as the developer folder
    // tests it: "" when the name has no dot or ends with one.
    static std::string Extension(std::string_view path);

    void fields(engine::FieldVisitor& v) override { v("doDebugLoading", doDebugLoading); }

private:
    // One pack file; a failure is logged with `source` and costs only that file.
    bool LoadOne(const std::string& source, const std::string& text);

    // The first file read for each pack id in this load.
    std::unordered_map<int, std::string> sourceById_;
};
