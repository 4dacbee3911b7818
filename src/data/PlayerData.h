// The player's progress: how many levels of each pack are unlocked, kept in
// the progress file "player.dat" of the private data directory, plus a few
// general entries (the last share date).
//
// In memory the progress is a JSON tree:
//   "playerdata": { "reviewGiven", "levelsplayed", "LastShareDate",
//                   "levelpacks": [ { "no_levelsUnlocked", "name", "id" } ] }
// Saved counts are matched to the loaded packs by id (the k-th pack of an id
// owns the k-th saved entry of that id), ids and counts read as the pack files
// read integers (white space and a sign accepted). A save updates the saved
// entries in place and appends the packs that have none: entries of packs not
// loaded this run are kept as they are, a saved count never goes down, and a
// count that is no number at all is kept as it stands unless its pack was won
// in this run. A save rewrites the whole file atomically, so an interrupted
// save leaves the previous file.
//
// A damaged file, or one whose tree has the wrong shape (the root or
// "playerdata" not an object, "levelpacks" not a list), throws from
// ReadPlayerData and leaves `data` as it was (empty at start); while `data` is
// empty nothing is written, so the file is never overwritten during the run,
// and the first refused save says once that progress is not being saved.
//
// The packs come through `packSource`, handed over at wiring by the game
// controller; without one the holder acts as if there were no controller.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/store/JsonNode.h"

struct LevelPack;

class PlayerData : public engine::ComponentOf<PlayerData> {
public:
    struct PackSource {
        // The controller is there; false once it is gone.
        std::function<bool()> present;
        // The loader has reported every pack read.
        std::function<bool()> loaded;
        // The loaded packs, or null while there is no loader.
        std::function<std::vector<LevelPack>*()> packs;
        explicit operator bool() const { return present && loaded && packs && present(); }
    };
    PackSource packSource;

    // The whole progress tree; empty until ReadPlayerData ran.
    engine::JsonNode data;
    static constexpr const char* savePath = "/";
    static constexpr const char* saveFile = "player.dat";

    // The progress file's path: the private data directory, "/", "player.dat".
    static std::string FilePath();

    // Loads the file into `data`, or a new player's tree when there is none.
    // Throws when the file is damaged or unreadable.
    bool ReadPlayerData();
    // Copies each saved pack's unlocked count into the loaded pack of the same
    // id; false before the packs are loaded or while `data` is empty.
    bool LoadPlayerData();
    // Brings the saved pack list up to date with the loaded packs.
    bool UpdatePlayerData();
    // Writes `data` to the file; false (and the file untouched) when `data` is
    // empty or the write failed.
    bool WritePlayerData();
    bool LoadData();
    bool SaveData();

    static engine::JsonNode getNewPlayerData();

    void SetPlayerDataString(const std::string& s, const std::string& newString);
    // Nothing at all (not "") when the entry was never set.
    std::optional<std::string> GetPlayerDataString(const std::string& s) const;

private:
    // Says once per run that progress is not saved, naming the file.
    void reportUnsaved();

    // The file that could not be read this run; empty when it read.
    std::string unreadFile_;
    bool unsavedReported_ = false;
    // Per saved entry (by position) whose count was no number: the count its
    // pack had after the merge, to tell whether it was won since.
    std::unordered_map<int, int> keptCounts_;
};
