/*
 * Builds the expected contents of a numbered save and checks files on disk against them. Each
 * reader takes the save number from the file itself, then compares the rest of the file with what
 * that number demands, so no outside knowledge of the right number is needed. The result for a
 * file is absent, whole or damaged with the first problem found. Judging whether the number is the
 * right one is left to the caller.
 */
#include "SavedState.h"

#include <exception>
#include <filesystem>
#include <variant>

#include "data/PlayerData.h"
#include "data/ProgressFormat.h"
#include "platform/store/Files.h"
#include "platform/store/PreferenceStore.h"

namespace crash {

std::string textFor(int n) {
    // Quotes and a new line make the store escape; the padding makes every
    // save a different length, so a cut or mixed file cannot pass.
    return "save \"" + std::to_string(n) + "\"\n" + std::string(static_cast<std::size_t>(n % 97), 'x');
}

std::string packNameFor(int pack) { return "PACK " + std::to_string(pack); }

namespace {

// A missing file returns with exists false and no problem, since absence alone is not damage. Once
// the file is there, exists stays true even when a problem is reported.
FileState readPrefs(const std::string& path) {
    FileState state;
    if (!engine::files::fileExists(path)) return state;
    state.exists = true;
    std::string error;
    std::optional<std::string> text = engine::files::readText(path, &error);
    if (!text) {
        state.problem = error;
        return state;
    }
    auto values = engine::PreferenceStore::parse(*text, &error);
    if (!values) {
        state.problem = "does not parse: " + error;
        return state;
    }
    auto counter = values->find(kCounterKey);
    auto saved = values->find(kTextKey);
    // The order of these tests matters: the iterators are compared with the end before they are
    // followed, and the types are checked so that std::get below cannot throw.
    if (values->size() != 2 || counter == values->end() || saved == values->end() ||
        !std::holds_alternative<std::int32_t>(counter->second) || !std::holds_alternative<std::string>(saved->second)) {
        state.problem = "does not hold exactly the counter and the text";
        return state;
    }
    state.save = std::get<std::int32_t>(counter->second);
    // Catches a mix of two saves: a counter of 5 beside the text of save 4 parses well but fails
    // here.
    if (std::get<std::string>(saved->second) != textFor(state.save))
        state.problem = "its text is not that of save " + std::to_string(state.save);
    return state;
}

FileState readProgress(const std::string& path) {
    FileState state;
    if (!engine::files::fileExists(path)) return state;
    state.exists = true;
    engine::JsonNode root;
    try {
        root = readProgressFile(path);
    } catch (const std::exception& e) {
        state.problem = std::string("does not read: ") + e.what();
        return state;
    }
    engine::JsonNode packs = root["playerdata"]["levelpacks"];
    if (!packs.isArray() || packs.count() != kPacks) {
        state.problem = "does not hold " + std::to_string(kPacks) + " pack entries";
        return state;
    }
    // Entry 0 holds n + 0, so it gives the save number for the whole file. For save 7 the five
    // entries must hold 7, 8, 9, 10 and 11; an entry 3 left over from save 6 would hold 9 and be
    // reported.
    state.save = packs[0]["no_levelsUnlocked"].asInt();
    for (int i = 0; i < kPacks; ++i) {
        engine::JsonNode entry = packs[i];
        if (entry["no_levelsUnlocked"].asInt() != state.save + i || entry["id"].asInt() != i ||
            entry["name"].textOrEmpty() != packNameFor(i)) {
            state.problem = "pack entry " + std::to_string(i) + " is not that of save " + std::to_string(state.save);
            return state;
        }
    }
    return state;
}

}  // namespace

SavedState readSavedState(const std::string& dir) {
    SavedState state;
    state.prefs = readPrefs(dir + "/preferences.txt");
    state.progress = readProgress(dir + "/" + PlayerData::saveFile);
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.find(".damaged") != std::string::npos) state.strayProblem = "a damaged file was moved aside: " + name;
    }
    return state;
}

}  // namespace crash
