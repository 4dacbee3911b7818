#include "data/PlayerData.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/store/Storage.h"
#include "data/ProgressFormat.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "shell/GameControl.h"

namespace {

std::string directory() { return engine::Storage::current().dataDir() + PlayerData::savePath; }

void ensureDirectory() {
    if (!engine::files::directoryExists(directory())) engine::files::createDirectory(directory());
}

// The loaded packs, or none while the controller or its loader is missing.
std::vector<LevelPack>* loadedPacks() {
    GameControl* control = GameControl::me.get();
    if (!control || !control->levelsLoader) return nullptr;
    return &control->levelsLoader->LevelPacks;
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
    try {
        data = readProgressFile(path);
    } catch (const std::exception& e) {
        throw std::runtime_error("The progress file " + path + " cannot be read: " + e.what());
    }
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
    GameControl* control = GameControl::me.get();
    if (!control || !data) return false;
    if (!control->levelsLoaded) return false;
    std::vector<LevelPack>* packs = loadedPacks();
    engine::JsonNode saved = data["playerdata"]["levelpacks"].asArray();
    for (const engine::JsonNode& entry : saved.children()) {
        if (!packs) break;
        int id = entry["id"].asInt();
        for (LevelPack& pack : *packs) {
            if (pack.id != id) continue;
            pack.no_levelsUnlocked = entry["no_levelsUnlocked"].asInt();
            break;
        }
    }
    return true;
}

bool PlayerData::UpdatePlayerData() {
    GameControl* control = GameControl::me.get();
    if (!control) {
        engine::Log::info("Prima");
        return false;
    }
    if (!data) {
        engine::Log::info("A Doua");
        return false;
    }
    // Without the loader the list would be rebuilt empty and the save would
    // wipe the player's progress: that counts as the packs not being loaded.
    std::vector<LevelPack>* packs = loadedPacks();
    if (!control->levelsLoaded || !packs) {
        engine::Log::info("A treia");
        return false;
    }
    engine::JsonNode list = engine::JsonNode::makeArray();
    data["playerdata"].set("levelpacks", list);
    for (const LevelPack& pack : *packs) {
        engine::JsonNode entry = engine::JsonNode::makeObject();
        entry["no_levelsUnlocked"].setInt(pack.no_levelsUnlocked);
        entry["name"].setText(pack.name);
        entry["id"].setInt(pack.id);
        list.append(entry);
    }
    return true;
}

bool PlayerData::WritePlayerData() {
    if (!data) return false;
    ensureDirectory();
    std::string error;
    if (!writeProgressFile(FilePath(), data, &error)) {
        engine::Log::error("The progress file " + FilePath() + " was not saved: " + error);
        return false;
    }
    return true;
}

bool PlayerData::LoadData() {
    ReadPlayerData();
    return LoadPlayerData();
}

bool PlayerData::SaveData() {
    bool updated = UpdatePlayerData();
    bool written = WritePlayerData();
    return updated && written;
}

void PlayerData::SetPlayerDataString(const std::string& s, const std::string& newString) {
    if (!data) return;
    data["playerdata"][s].setText(newString);
    WritePlayerData();
}

std::optional<std::string> PlayerData::GetPlayerDataString(const std::string& s) const {
    return data["playerdata"][s].text();
}
