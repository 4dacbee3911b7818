// The player's progress: how many levels of each pack are unlocked, kept in
// the progress file "player.dat" of the private data directory, plus a few
// general entries (the last share date).
//
// In memory the progress is a JSON tree:
//   "playerdata": { "reviewGiven", "levelsplayed", "LastShareDate",
//                   "levelpacks": [ { "no_levelsUnlocked", "name", "id" } ] }
// Saved counts are matched to the loaded packs by id. A save rewrites the
// whole file atomically, so an interrupted save leaves the previous file. A
// damaged file throws from ReadPlayerData and leaves `data` as it was (empty
// at start); while `data` is empty nothing is written, so the damaged file
// is never overwritten during the run.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/store/JsonNode.h"

class PlayerData : public engine::ComponentOf<PlayerData> {
public:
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
    // Rebuilds the saved pack list from the loaded packs.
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
};
