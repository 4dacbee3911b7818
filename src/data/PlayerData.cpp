/*
 * Moves unlocked-level counts between the progress file, the JSON tree `data` and the loaded
 * packs. Loading reads the file into the tree and then merges its counts into the packs; saving
 * goes the other way, packs into tree and tree into file. Both directions pair packs with saved
 * entries through ownedEntries. The merge fills keptCounts_ for saved counts that are no number,
 * and the next update consults it. The tree has to be read before the merge, which answers false
 * on an empty one.
 */
#include "data/PlayerData.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/store/Storage.h"
#include "data/ProgressFormat.h"
#include "puzzle/LevelPack.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"

namespace {

std::string directory() { return engine::Storage::current().dataDir() + PlayerData::savePath; }

void ensureDirectory() {
    if (!engine::files::directoryExists(directory())) engine::files::createDirectory(directory());
}

// What is wrong with the shape of a tree read from the file; empty when the
// game can use it.
std::string shapeFault(const engine::JsonNode& root) {
    if (!root.isObject()) return "its root is not an object";
    engine::JsonNode player = root["playerdata"];
    // A missing key passes; only one that is present with the wrong type is a fault.
    if (player.exists() && !player.isObject()) return "\"playerdata\" is not an object";
    engine::JsonNode packs = player["levelpacks"];
    if (packs.exists() && !packs.isArray()) return "\"levelpacks\" is not a list";
    return "";
}

// An integer of a saved entry, read as the pack files read theirs. A missing
// key reads as 0; a text that is no number, an object or a list as nothing.
std::optional<int> entryInt(const engine::JsonNode& entry, const char* key) {
    if (!entry.isObject()) return std::nullopt;
    engine::JsonNode node = entry[key];
    if (!node.exists()) return 0;
    if (!node.isValue()) return std::nullopt;
    return engine::JsonNode::parseLenientInt(node.textOrEmpty());
}

// For each loaded pack, the position of the saved entry it owns, or -1: the
// k-th pack of an id owns the k-th entry of that id. Linear in both lists.
std::vector<int> ownedEntries(const std::vector<engine::JsonNode>& entries, const std::vector<LevelPack>& packs) {
    struct Queue {
        std::vector<int> positions;
        std::size_t next = 0;
    };
    std::unordered_map<int, Queue> byId;
    byId.reserve(entries.size());
    // Entries whose id is no number are left out but still use up a position, so the positions
    // keep matching the saved list. An entry without an id reads as id 0 and can go to a pack with
    // that id.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::optional<int> id = entryInt(entries[i], "id")) byId[*id].positions.push_back(static_cast<int>(i));
    std::vector<int> owned(packs.size(), -1);
    for (std::size_t p = 0; p < packs.size(); ++p) {
        auto it = byId.find(packs[p].id);
        if (it == byId.end() || it->second.next >= it->second.positions.size()) continue;
        // With packs of ids 5, 7, 5 and saved entries of ids 5, 5, the result is 0, -1, 1: each
        // match moves `next` on, so no entry is owned twice.
        owned[p] = it->second.positions[it->second.next++];
    }
    return owned;
}

}  // namespace

std::string PlayerData::FilePath() { return directory() + saveFile; }

bool PlayerData::ReadPlayerData() {
    ensureDirectory();
    std::string path = FilePath();
    engine::files::removeLeftoverTemporaries(path);
    if (!engine::files::fileExists(path)) {
        data = getNewPlayerData();
        return true;
    }
    // Read into a local tree, so that `data` changes only after both the decoding and the shape
    // check have passed.
    engine::JsonNode tree;
    try {
        tree = readProgressFile(path);
    } catch (const std::exception& e) {
        unreadFile_ = path;
        throw std::runtime_error("The progress file " + path + " cannot be read: " + e.what());
    }
    if (std::string fault = shapeFault(tree); !fault.empty()) {
        unreadFile_ = path;
        throw std::runtime_error("The progress file " + path + " cannot be used: " + fault);
    }
    data = tree;
    unreadFile_.clear();
    keptCounts_.clear();
    return true;
}

engine::JsonNode PlayerData::getNewPlayerData() {
    engine::JsonNode root = engine::JsonNode::makeObject();
    root["playerdata"]["reviewGiven"].setBool(false);
    root["playerdata"]["levelsplayed"].setInt(0);
    root["playerdata"]["LastShareDate"].setText("");
    return root;
}

bool PlayerData::LoadPlayerData() {
    if (!packSource || !data) return false;
    if (!packSource.loaded()) return false;
    engine::JsonNode saved = data["playerdata"]["levelpacks"].asArray();
    std::vector<LevelPack>* packs = packSource.packs();
    // No pack list counts as success here, while UpdatePlayerData answers false for the same case.
    if (!packs) return true;
    std::vector<engine::JsonNode> entries = saved.children();
    std::vector<int> owned = ownedEntries(entries, *packs);
    keptCounts_.clear();
    for (std::size_t p = 0; p < packs->size(); ++p) {
        // A pack without a saved entry keeps the count it was loaded with.
        if (owned[p] < 0) continue;
        LevelPack& pack = (*packs)[p];
        if (std::optional<int> count = entryInt(entries[owned[p]], "no_levelsUnlocked"))
            pack.no_levelsUnlocked = *count;
        else
            keptCounts_[owned[p]] = pack.no_levelsUnlocked;
    }
    return true;
}

bool PlayerData::UpdatePlayerData() {
    if (!packSource) {
        engine::Log::info("Prima");
        return false;
    }
    if (!data) {
        engine::Log::info("A Doua");
        reportUnsaved();
        return false;
    }
    // Without the loader there is nothing to bring up to date: that counts as
    // the packs not being loaded.
    std::vector<LevelPack>* packs = packSource.packs();
    if (!packSource.loaded() || !packs) {
        engine::Log::info("A treia");
        return false;
    }
    // New entries go to the end of `list` and not into `entries`, so the positions in `owned` and
    // keptCounts_ stay valid through the loop and for later saves.
    engine::JsonNode list = data["playerdata"]["levelpacks"].asArray();
    std::vector<engine::JsonNode> entries = list.children();
    std::vector<int> owned = ownedEntries(entries, *packs);
    for (std::size_t p = 0; p < packs->size(); ++p) {
        const LevelPack& pack = (*packs)[p];
        if (owned[p] < 0) {
            engine::JsonNode entry = engine::JsonNode::makeObject();
            entry["no_levelsUnlocked"].setInt(pack.no_levelsUnlocked);
            entry["name"].setText(pack.name);
            entry["id"].setInt(pack.id);
            list.append(entry);
            continue;
        }
        const engine::JsonNode& entry = entries[owned[p]];
        if (std::optional<int> count = entryInt(entry, "no_levelsUnlocked")) {
            // A saved 7 against a pack at 5 stays 7; against a pack at 9 it becomes 9.
            entry["no_levelsUnlocked"].setInt(std::max(*count, pack.no_levelsUnlocked));
        } else {
            // A count that is no number stays as it stands until its pack is won.
            auto kept = keptCounts_.find(owned[p]);
            // If the pack stood at 1 after the merge, the unreadable count stays while the pack is
            // still at 1. Once the pack reaches 2, the entry becomes 2 and the record goes, so
            // later saves take the branch above.
            if (kept != keptCounts_.end() && kept->second != pack.no_levelsUnlocked) {
                entry["no_levelsUnlocked"].setInt(pack.no_levelsUnlocked);
                keptCounts_.erase(kept);
            }
        }
        entry["name"].setText(pack.name);
    }
    return true;
}

void PlayerData::reportUnsaved() {
    // One SaveData can come here twice, from the update and from the write; the flag keeps that to
    // a single warning.
    if (unreadFile_.empty() || unsavedReported_) return;
    unsavedReported_ = true;
    engine::Log::warning("Progress is not saved in this run: repair or remove " + unreadFile_ + " to save it again");
}

bool PlayerData::WritePlayerData() {
    if (!data) {
        reportUnsaved();
        return false;
    }
    ensureDirectory();
    std::string error;
    if (!writeProgressFile(FilePath(), data, &error)) {
        engine::Log::error("The progress file " + FilePath() + " was not saved: " + error);
        return false;
    }
    return true;
}

bool PlayerData::LoadData() {
    // An unusable file throws out of this call, so the merge does not run and the packs keep their
    // counts.
    ReadPlayerData();
    return LoadPlayerData();
}

bool PlayerData::SaveData() {
    // Both steps run whatever the first one answers, so the general entries still reach the file
    // while the packs are not loaded.
    bool updated = UpdatePlayerData();
    bool written = WritePlayerData();
    return updated && written;
}

void PlayerData::SetPlayerDataString(const std::string& s, const std::string& newString) {
    if (!data) return;
    data["playerdata"][s].setText(newString);
    // The whole file is written on each call, without first bringing the pack list up to date.
    WritePlayerData();
}

std::optional<std::string> PlayerData::GetPlayerDataString(const std::string& s) const {
    return data["playerdata"][s].text();
}
