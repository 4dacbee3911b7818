// The progress holder: a new player's tree, the merge into the loaded packs,
// the saved list, the refusals and a damaged file that must survive the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/PlayerData.h"
#include "data/ProgressFormat.h"
#include "data/TestStorage.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "scenes/GameWiring.h"
#include "shell/GameControl.h"

using engine::JsonNode;

namespace {

// The unlocked count stays at LevelPack's own start value, which the tests below see as 1: a pack
// without a saved entry still reads 1 after the merge.
LevelPack pack(int id, const std::string& name = "P", int levels = 20) {
    LevelPack p;
    p.id = id;
    p.name = name;
    p.no_levels = levels;
    return p;
}

// Gives the counts in pack order, so that one comparison covers the whole list and also catches a
// count that landed in the wrong pack.
std::vector<int> unlocked(const std::vector<LevelPack>& packs) {
    std::vector<int> out;
    for (const LevelPack& p : packs) out.push_back(p.no_levelsUnlocked);
    return out;
}

}  // namespace

// Wires a fresh game over its own storage for each test. The usual path is loadPacks, then
// LoadData, which reads the file and merges its counts into the packs, then a changed count and
// SaveData. Results are checked in the packs, in the player's tree, or on disk through saved(),
// which does not rely on what the player holds in memory.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        // Several tests write player.dat before the player has read anything, so the directory has
        // to exist by then.
        std::filesystem::create_directories(storage.dataDir());
        scenes::GameParts parts = scenes::wireGame(engine::GameObject::create("GameControl"));
        control = parts.game;
        loader = parts.loader;
        player = parts.player;
    }
    // The echo switch is static and outlives the fixture, so it is put back for whatever runs next
    // in the process.
    void TearDown() override { engine::Log::setEcho(true); }

    // Packs as the loader leaves them, and its notice given.
    void loadPacks(std::vector<LevelPack> packs) {
        loader->LevelPacks = std::move(packs);
        // This flag tells an empty pack list from one that is not loaded yet: after loadPacks({})
        // LoadPlayerData succeeds, while without the flag it refuses.
        control->levelsLoaded = true;
    }
    std::string file() const { return storage.dataDir() + "/player.dat"; }
    // The saved file's tree.
    JsonNode saved() const { return readProgressFile(file()); }
    // Its pack list, an entry as "id:name:count".
    std::vector<std::string> savedList() const {
        // A field an entry lacks becomes an empty text instead of an error, so an entry with id
        // 99, count 5 and no name reads "99::5".
        std::vector<std::string> out;
        for (const JsonNode& e : saved()["playerdata"]["levelpacks"].children())
            out.push_back(e["id"].textOrEmpty() + ":" + e["name"].textOrEmpty() + ":" +
                          e["no_levelsUnlocked"].textOrEmpty());
        return out;
    }

    TestStorage storage;
    engine::Engine engine;
    // These three point into the wired game and are set by SetUp; the fixture does not delete
    // them.
    GameControl* control = nullptr;
    LevelsLoader* loader = nullptr;
    PlayerData* player = nullptr;
};

TEST_F(PlayerDataTest, ANewPlayerHasTheGeneralEntriesAndNoFileUntilTheFirstSave) {
    loadPacks({});
    // Undoes the directory made in SetUp, to show that ReadPlayerData creates it again on a first
    // run.
    std::filesystem::remove_all(storage.dataDir());
    ASSERT_TRUE(player->ReadPlayerData());
    EXPECT_TRUE(engine::files::directoryExists(storage.dataDir()));
    EXPECT_EQ(player->data.toJsonText(-1),
              R"({"playerdata":{"reviewGiven":"false","levelsplayed":"0","LastShareDate":""}})");
    // The pack list is not part of a new player's tree: LoadPlayerData adds it, empty here because
    // no packs are loaded, and still writes nothing to disk.
    ASSERT_TRUE(player->LoadPlayerData());
    EXPECT_EQ(player->data["playerdata"].keys(),
              (std::vector<std::string>{"reviewGiven", "levelsplayed", "LastShareDate", "levelpacks"}));
    EXPECT_EQ(player->data["playerdata"]["levelpacks"].count(), 0);
    EXPECT_FALSE(engine::files::fileExists(file()));
}

TEST_F(PlayerDataTest, AFirstSaveWritesTheTreeInItsByteForm) {
    LevelPack easy = pack(1, "EASY", 80);
    easy.no_levelsUnlocked = 3;
    loadPacks({easy});
    ASSERT_TRUE(player->LoadData());
    ASSERT_TRUE(player->SaveData());
    // Looks at the decompressed bytes, because the reader could hide a change of form that writes
    // and reads back alike.
    std::vector<std::uint8_t> raw = decompressProgress(*engine::files::readBytes(file()));
    // A key is its length in one byte followed by its characters. That holds for these short keys;
    // a length of 128 or more would take a second byte.
    auto key = [](const std::string& k) {
        std::vector<std::uint8_t> out;
        out.push_back(static_cast<std::uint8_t>(k.size()));
        for (char c : k) out.push_back(static_cast<std::uint8_t>(c));
        return out;
    };
    std::vector<std::uint8_t> expected;
    auto add = [&](const std::vector<std::uint8_t>& part) {
        for (std::uint8_t b : part) expected.push_back(b);
    };
    // Containers start with a tag, 2 for an object and 1 for a list, then a 32-bit count with the
    // low byte first: 2, 1, 0, 0, 0 is an object with one child. The scalar tags used below are 6
    // for a boolean, 4 for a 32-bit integer and 3 for a text with its length.
    add({2, 1, 0, 0, 0});
    add(key("playerdata"));
    add({2, 4, 0, 0, 0});
    add(key("reviewGiven"));
    add({6, 0});
    add(key("levelsplayed"));
    add({4, 0, 0, 0, 0});
    add(key("LastShareDate"));
    add({3, 0});
    add(key("levelpacks"));
    add({1, 1, 0, 0, 0});
    // The entry's keys come in the order the save creates them: count, name, id. Another order
    // would hold the same data but give different bytes.
    add({2, 3, 0, 0, 0});
    add(key("no_levelsUnlocked"));
    add({4, 3, 0, 0, 0});
    add(key("name"));
    add({3, 4, 'E', 'A', 'S', 'Y'});
    add(key("id"));
    add({4, 1, 0, 0, 0});
    EXPECT_EQ(expected.size(), 132u);
    EXPECT_EQ(raw, expected);
}

TEST_F(PlayerDataTest, MergeMatchesSavedEntriesToPacksById) {
    // Saved: id 7 -> 12, id 3 -> 0, id 99 (no pack), an entry without id, id 5 without a count.
    JsonNode tree = PlayerData::getNewPlayerData();
    // The missing key becomes a list, and this node shares it with the tree, so the entries
    // appended through it are what the file receives.
    JsonNode list = tree["playerdata"]["levelpacks"].asArray();
    // An absent value leaves its key out altogether, which the merge treats differently from a key
    // with an empty text.
    auto entry = [&](std::optional<int> id, std::optional<int> count) {
        JsonNode e = JsonNode::makeObject();
        if (count) e["no_levelsUnlocked"].setInt(*count);
        if (id) e["id"].setInt(*id);
        list.append(e);
    };
    entry(7, 12);
    entry(3, 0);
    entry(99, 5);
    entry(std::nullopt, 4);
    entry(5, std::nullopt);
    ASSERT_TRUE(writeProgressFile(file(), tree));

    // Packs: 7 (20 levels, 12 taken unbounded), 3, a second 7, 0, 5, 8 (no entry).
    loadPacks({pack(7, "A", 20), pack(3), pack(7, "B"), pack(0), pack(5), pack(8)});
    ASSERT_TRUE(player->LoadData());
    // The first pack of id 7 takes 12, and the second finds no further entry and keeps 1. The
    // entry without an id counts as id 0 and gives that pack 4. The entry without a count gives
    // pack 5 a 0, and pack 8 keeps its 1.
    EXPECT_EQ(unlocked(loader->LevelPacks), (std::vector<int>{12, 0, 1, 4, 0, 1}));

    // The next save keeps every saved entry in its place (99's too, whose pack
    // is not loaded) and appends the packs without one, the second 7 included.
    ASSERT_TRUE(player->SaveData());
    // Existing entries gain the pack's name but no missing id, so the fourth one still starts with
    // an empty id. Entry 99 has no pack to name it and stays as it was.
    EXPECT_EQ(savedList(), (std::vector<std::string>{"7:A:12", "3:P:0", "99::5", ":P:4", "5:P:0", "7:B:1", "8:P:1"}));
    EXPECT_EQ(saved()["playerdata"]["levelpacks"][5].keys(),
              (std::vector<std::string>{"no_levelsUnlocked", "name", "id"}));

    // The second pack of id 7 owns the second entry of that id from now on.
    loader->LevelPacks[2].no_levelsUnlocked = 6;
    ASSERT_TRUE(player->SaveData());
    // Fresh packs start at 1 again, so the 6 can only come from the file. Equal ids are paired in
    // order, first pack with first entry and second with second.
    loadPacks({pack(7, "A", 20), pack(3), pack(7, "B"), pack(0), pack(5), pack(8)});
    ASSERT_TRUE(player->LoadData());
    EXPECT_EQ(unlocked(loader->LevelPacks), (std::vector<int>{12, 0, 6, 4, 0, 1}));
}

TEST_F(PlayerDataTest, SavedIntegersReadLikePackFilesAndNoSaveLosesWhatItDidNotRead) {
    struct Case {
        const char* what;
        const char* id;
        const char* count;
        int loadedCount;    // the pack of id 3 after the merge
        const char* saved;  // its entry's count after a save without a win
        const char* won;    // and after a win of its level position 7
    };
    // A count that can be read is written back in plain form, so " 5 " becomes "5". One that
    // cannot be read leaves the pack at 1 and keeps its text in the file until a higher count
    // replaces it. A count above the pack's 20 levels is not cut down: 40 stays 40.
    const std::vector<Case> cases = {
        {"plain", "3", "5", 5, "5", "9"},
        {"count with spaces", "3", " 5 ", 5, "5", "9"},
        {"count with a plus", "3", "+5", 5, "5", "9"},
        {"id with a plus and spaces", " +3", "5", 5, "5", "9"},
        {"count that is no number", "3", "lots", 1, "lots", "9"},
        {"empty count", "3", "", 1, "", "9"},
        {"count above the pack's", "3", "40", 40, "40", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonNode tree = PlayerData::getNewPlayerData();
        JsonNode list = tree["playerdata"]["levelpacks"].asArray();
        // The second entry belongs to a pack that is not loaded, and each case checks that two
        // saves leave it untouched.
        for (auto [id, count] : {std::pair<const char*, const char*>{c.id, c.count}, {"42", "17"}}) {
            JsonNode e = JsonNode::makeObject();
            e["no_levelsUnlocked"].setText(count);
            e["name"].setText("X");
            e["id"].setText(id);
            list.append(e);
        }
        ASSERT_TRUE(writeProgressFile(file(), tree));
        // Pack 42 is not loaded in this run (a missing file, the developer folder).
        loadPacks({pack(3, "P", 20)});
        ASSERT_TRUE(player->LoadData());
        EXPECT_EQ(loader->LevelPacks[0].no_levelsUnlocked, c.loadedCount);
        ASSERT_TRUE(player->SaveData());
        EXPECT_EQ(saved()["playerdata"]["levelpacks"][0]["no_levelsUnlocked"].textOrEmpty(), c.saved);
        // Unlocked counts only rise: a win at position 7 asks for 9, which replaces 5 or 1, but 40
        // stays.
        loader->LevelPacks[0].no_levelsUnlocked = std::max(loader->LevelPacks[0].no_levelsUnlocked, 9);
        ASSERT_TRUE(player->SaveData());
        EXPECT_EQ(saved()["playerdata"]["levelpacks"][0]["no_levelsUnlocked"].textOrEmpty(), c.won);
        EXPECT_EQ(savedList()[1], "42:X:17");
        EXPECT_EQ(saved()["playerdata"]["levelpacks"].count(), 2);
    }
}

TEST_F(PlayerDataTest, ASaveNeverLowersASavedCount) {
    JsonNode tree = PlayerData::getNewPlayerData();
    JsonNode e = JsonNode::makeObject();
    e["no_levelsUnlocked"].setInt(30);
    e["id"].setInt(1);
    tree["playerdata"]["levelpacks"].asArray().append(e);
    ASSERT_TRUE(writeProgressFile(file(), tree));
    loadPacks({pack(1, "P", 80)});
    // Reads the file into the tree without merging it, so the pack still holds 1 while the tree
    // holds 30. Writing the pack's count as it stands would lose 29 unlocked levels.
    ASSERT_TRUE(player->ReadPlayerData());
    // Saved without the merge having run: the pack still holds its loaded count.
    ASSERT_TRUE(player->SaveData());
    EXPECT_EQ(savedList(), std::vector<std::string>{"1:P:30"});
}

TEST_F(PlayerDataTest, CountsSavedAsTextsReadBackAndUnknownKeysAreKept) {
    JsonNode tree = PlayerData::getNewPlayerData();
    // A key the merge has no use for has to pass through a load and a save unchanged.
    tree["playerdata"]["extra"].setText("kept");
    JsonNode e = JsonNode::makeObject();
    e["id"].setText("2");
    e["no_levelsUnlocked"].setText("9");
    tree["playerdata"]["levelpacks"].asArray().append(e);
    // Written by hand as texts (tag 3), not integers.
    std::vector<std::uint8_t> raw = serializeProgress(tree);
    ASSERT_TRUE(engine::files::writeBytes(file(), compressProgress(raw)));
    loadPacks({pack(2)});
    ASSERT_TRUE(player->LoadData());
    EXPECT_EQ(loader->LevelPacks[0].no_levelsUnlocked, 9);
    ASSERT_TRUE(player->SaveData());
    EXPECT_EQ(saved()["playerdata"]["extra"].textOrEmpty(), "kept");
}

TEST_F(PlayerDataTest, RefusalsNameTheirCauseAndWriteNothing) {
    // Each of the three causes below has its own message, and the two refused calls together must
    // log it exactly once.
    engine::LogCapture log;
    // Packs not loaded yet.
    ASSERT_TRUE(player->ReadPlayerData());
    EXPECT_FALSE(player->LoadPlayerData());
    EXPECT_FALSE(player->UpdatePlayerData());
    EXPECT_EQ(log.count("A treia"), 1);
    // No tree yet.
    loadPacks({pack(1)});
    // An empty node stands for no tree. With the packs now loaded, it is the only cause left for a
    // refusal.
    player->data = JsonNode();
    EXPECT_FALSE(player->LoadPlayerData());
    EXPECT_FALSE(player->UpdatePlayerData());
    EXPECT_EQ(log.count("A Doua"), 1);
    // Writing without a tree must fail too; otherwise an empty tree could take the place of saved
    // progress.
    EXPECT_FALSE(player->WritePlayerData());
    EXPECT_FALSE(player->SaveData());
    EXPECT_FALSE(engine::files::fileExists(file()));
    // No controller.
    ASSERT_TRUE(player->ReadPlayerData());
    // The tree was read again just before and the packs are loaded, so the missing controller is
    // the only cause left.
    control->gameObject().destroy();
    EXPECT_FALSE(player->LoadPlayerData());
    EXPECT_FALSE(player->UpdatePlayerData());
    EXPECT_EQ(log.count("Prima"), 1);
}

TEST_F(PlayerDataTest, ADamagedFileIsNeverOverwrittenDuringTheRun) {
    // A valid file to cut in half: its start is a proper bzip2 header, so the fault shows only
    // where the data stops.
    std::vector<std::uint8_t> valid = encodeProgressFile(PlayerData::getNewPlayerData());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The cases fail at different depths: the compression, the node bytes, then a tree that
    // decodes well but has the wrong shape. A file of zero bytes counts as damaged, unlike a
    // missing file, which means a new player.
    const std::vector<Case> cases = {
        {"not bzip2", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)},
        {"unknown tag", compressProgress(std::vector<std::uint8_t>{8})},
        {"empty", {}},
        {"root not an object", encodeProgressFile(JsonNode::makeValue("x"))},
        {"playerdata not an object", encodeProgressFile(JsonNode::parse(R"({"playerdata":"x"})"))},
        {"levelpacks not a list", encodeProgressFile(JsonNode::parse(R"({"playerdata":{"levelpacks":{"a":"1"}}})"))},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadPacks({pack(1)});
        player->data = JsonNode();
        ASSERT_TRUE(engine::files::writeBytes(file(), c.bytes));
        try {
            player->ReadPlayerData();
            ADD_FAILURE() << "a damaged file read without an error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("player.dat"), std::string::npos) << e.what();
        }
        // The failed read must leave no tree, because a new player's tree here would let the next
        // save replace the damaged file.
        EXPECT_FALSE(player->data);
        EXPECT_FALSE(player->LoadPlayerData());
        loader->LevelPacks[0].no_levelsUnlocked = 5;  // a level won afterwards
        EXPECT_FALSE(player->SaveData());
        player->SetPlayerDataString("LastShareDate", "2026-12-22");
        // Neither SaveData nor SetPlayerDataString, which also saves, may have changed a byte of
        // the file.
        EXPECT_EQ(*engine::files::readBytes(file()), c.bytes);
    }
    // Said once in the run, at the first save that could not be made.
    std::vector<std::string> texts = log.texts();
    // Seven damaged files with two refused saves each still give a single message, and it has to
    // name the file to repair.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.find("repair or remove " + file()) != t.npos; }),
              1);
}

TEST_F(PlayerDataTest, UnknownTagIsReportedWithItsNumber) {
    // The smallest damaged tree: a valid compressed stream around one byte, a tag the format does
    // not have.
    ASSERT_TRUE(engine::files::writeBytes(file(), compressProgress(std::vector<std::uint8_t>{8})));
    try {
        player->ReadPlayerData();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Error deserializing JSON. Unknown tag: 8"), std::string::npos)
            << e.what();
    }
}

TEST_F(PlayerDataTest, AFailedWriteIsReportedAndNamesTheFile) {
    loadPacks({pack(1)});
    ASSERT_TRUE(player->LoadData());
    // LoadData has written no file, so the path is free. A directory with something in it cannot
    // be replaced by renaming a file over it, so the write fails whatever the user's rights.
    std::filesystem::create_directories(file() + "/in-the-way");  // the file's place is taken
    engine::LogCapture log;
    EXPECT_FALSE(player->WritePlayerData());
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains(file()));
}

TEST_F(PlayerDataTest, SavesLeaveOnlyTheFileBehind) {
    loadPacks({pack(1)});
    ASSERT_TRUE(player->LoadData());
    ASSERT_TRUE(player->SaveData());
    // The second save replaces an existing file, where the first had none to replace.
    loader->LevelPacks[0].no_levelsUnlocked = 2;
    ASSERT_TRUE(player->SaveData());
    std::vector<std::string> files = engine::files::listFiles(storage.dataDir());
    EXPECT_EQ(files, std::vector<std::string>{file()});
    EXPECT_EQ(saved()["playerdata"]["levelpacks"][0]["no_levelsUnlocked"].textOrEmpty(), "2");
}

TEST_F(PlayerDataTest, LoadingRemovesTheLeftoversOfInterruptedSaves) {
    loadPacks({pack(1)});
    const std::string leftover = "player.dat" + std::string(engine::files::kTempMarker);
    // Both leftovers go, the complete one too: it never got the file's name, so it does not count
    // as a save and is not taken over as progress.
    std::string cut = storage.dataFile(leftover + "a1b2c3", "half a save");
    std::string whole = storage.dataFile(leftover + "Zz09Aa", "a whole save, never renamed");
    ASSERT_TRUE(player->LoadData());
    EXPECT_EQ(engine::files::listFiles(storage.dataDir()), std::vector<std::string>{}) << "no file yet, no leftover";
    EXPECT_FALSE(engine::files::fileExists(cut));
    EXPECT_FALSE(engine::files::fileExists(whole));
}

TEST_F(PlayerDataTest, GeneralTextEntries) {
    loadPacks({});
    ASSERT_TRUE(player->ReadPlayerData());
    // An unknown key gives no value, while a known key that was never filled gives an empty text;
    // callers can tell the two apart.
    EXPECT_EQ(player->GetPlayerDataString("never"), std::nullopt);
    EXPECT_EQ(player->GetPlayerDataString("LastShareDate"), std::optional<std::string>(""));
    player->SetPlayerDataString("LastShareDate", "2026-12-22");
    EXPECT_EQ(player->GetPlayerDataString("LastShareDate"), std::optional<std::string>("2026-12-22"));
    // No SaveData comes before this, so setting the entry has itself written the file.
    EXPECT_EQ(saved()["playerdata"]["LastShareDate"].textOrEmpty(), "2026-12-22");
    EXPECT_EQ(player->data["playerdata"].keys().size(), 3u);  // replaced in place
}
