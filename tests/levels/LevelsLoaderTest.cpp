// The level loader: the reading rules of a pack file, the crossing of
// "columns" and "rows", the order of the packs, the developer folder and
// broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenes/GameWiring.h"
#include "data/PlayerData.h"
#include "data/TestStorage.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "shell/GameControl.h"

namespace {

std::string packWithId(int id, const std::string& name) {
    // The name is pasted in without escaping, so it must not contain quotes or backslashes.
    return R"({"name": ")" + name + R"(", "id": )" + std::to_string(id) + R"(, "levels": []})";
}

std::vector<std::string> names(const std::vector<LevelPack>& packs) {
    std::vector<std::string> out;
    for (const LevelPack& p : packs) out.push_back(p.name);
    return out;
}

}  // namespace

TEST(LevelPackReadingTest, FieldsFollowTheReadingRules) {
    struct Case {
        const char* json;  // the value of "id", and of "name"
        int id;
        std::string name;
    };
    // The same JSON value is read as a number and as a text. A string counts as a number if it is
    // a whole number after trimming, with an optional sign; "7x" and 3.5 give 0. As a text, a
    // number keeps its written form, while objects, lists, null and a missing key give an empty
    // string.
    const Case cases[] = {
        {"12", 12, "12"},        {"\" -7 \"", -7, " -7 "}, {"\"+3\"", 3, "+3"}, {"\"7\"", 7, "7"},
        {"\"word\"", 0, "word"}, {"\"7x\"", 0, "7x"},      {"3.5", 0, "3.5"},   {"{\"a\": 1}", 0, ""},
        {"[1, 2]", 0, ""},       {"null", 0, ""},          {nullptr, 0, ""},  // missing key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(missing)");
        // The value is used twice: 12 becomes {"id": 12, "name": 12}. A null pointer stands for
        // the missing keys and becomes {}.
        std::string text = c.json ? std::string(R"({"id": )") + c.json + R"(, "name": )" + c.json + "}" : "{}";
        LevelPack pack = LevelsLoader::ReadLevelPack(text);
        EXPECT_EQ(pack.id, c.id);
        EXPECT_EQ(pack.name, c.name);
        EXPECT_TRUE(pack.levels.empty());
        // The input never mentions this count; a pack starts with one level unlocked.
        EXPECT_EQ(pack.no_levelsUnlocked, 1);
    }
}

TEST(LevelPackReadingTest, ALevelIsReadWithColumnsAndRowsCrossed) {
    LevelPack pack = LevelsLoader::ReadLevelPack(R"({
        "name": "EASY", "imagepack": "base", "id": 1, "no_levels": 80, "difficulty": 2,
        "levels": [{
            "id": 4, "label": "fruit", "columns": 4, "rows": 3, "depends": "2",
            "row1": ["apple.png", "pear", "plum", "fig", "FRUIT"],
            "row2": ["cat", "dog", "cow", "pig", "ANIMALS"],
            "row3": ["red", "blue", "green", "pink", "other"],
            "row4": ["x", "y", "z", "w", "IGNORED"]
        }]})");
    EXPECT_EQ(pack.name, "EASY");
    EXPECT_EQ(pack.imagepack, "base");
    EXPECT_EQ(pack.no_levels, 80);
    EXPECT_EQ(pack.difficulty, Difficulty::medium);
    ASSERT_EQ(pack.levels.size(), 1u);
    const Level& level = pack.levels[0];
    EXPECT_EQ(level.id, 4);
    EXPECT_EQ(level.label, "fruit");
    EXPECT_EQ(level.depends, 2);
    // The level states no difficulty of its own and takes that of its pack.
    EXPECT_EQ(level.difficulty, Difficulty::medium);
    // In the file "columns" is the number of cards in a group and "rows" the number of groups. On
    // the board a group is a column, so "columns" 4 and "rows" 3 become four rows and three
    // columns.
    EXPECT_EQ(level.rows, 4);
    EXPECT_EQ(level.columns, 3);
    // The last text of each group is its header and the four before it are cards. "row4" is not
    // read because "rows" is 3.
    EXPECT_EQ(level.headers, (std::vector<std::string>{"FRUIT", "ANIMALS", "other"}));
    ASSERT_EQ(level.solutionColumns.size(), 3u);
    EXPECT_EQ(level.solutionColumns[0].list, (std::vector<std::string>{"apple.png", "pear", "plum", "fig"}));
    EXPECT_EQ(level.solutionColumns[2].list, (std::vector<std::string>{"red", "blue", "green", "pink"}));
}

TEST(LevelPackReadingTest, MissingOrEmptyGroupsGiveEmptyGroupsAndHeaders) {
    LevelPack pack = LevelsLoader::ReadLevelPack(R"({"levels": [
        {"columns": 2, "rows": 3, "row1": ["a", "b", "H"], "row2": []},
        {"columns": 2, "rows": -1, "row1": ["a", "b", "H"]}]})");
    // Reading alone keeps levels that do not fit the board; they are left out when the loader
    // loads its packs.
    ASSERT_EQ(pack.levels.size(), 2u);
    const Level& level = pack.levels[0];
    EXPECT_EQ(level.headers, (std::vector<std::string>{"H", "", ""}));
    // "rows" alone sets the number of groups: "row2" is empty and "row3" is missing, yet both get
    // a place, so headers and groups stay in step.
    ASSERT_EQ(level.solutionColumns.size(), 3u);
    EXPECT_EQ(level.solutionColumns[0].list, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(level.solutionColumns[1].list.empty());
    EXPECT_TRUE(level.solutionColumns[2].list.empty());
    // A negative "rows" counts as no groups, even though "row1" is there.
    EXPECT_TRUE(pack.levels[1].solutionColumns.empty());
}

TEST(LevelPackReadingTest, TheExtensionTestSeesOnlyTheLastDotOfTheName) {
    // The extension keeps its case, so a caller that accepts any case has to compare accordingly.
    EXPECT_EQ(LevelsLoader::Extension("/d/Levels/pack.JSON"), ".JSON");
    EXPECT_EQ(LevelsLoader::Extension("/d/Levels/pack.json.txt"), ".txt");
    // A name that is nothing but an extension still has one, unlike in std::filesystem, where it
    // would be empty.
    EXPECT_EQ(LevelsLoader::Extension("/d/Levels/.json"), ".json");
    // A dot in a folder's name does not count, and a dot at the very end gives an empty extension.
    EXPECT_EQ(LevelsLoader::Extension("/d/Lev.els/pack"), "");
    EXPECT_EQ(LevelsLoader::Extension("/d/Levels/pack."), "");
}

class LevelsLoaderTest : public ::testing::Test {
protected:
    // Many of these tests provoke errors on purpose; they are checked through the captured log
    // instead of being echoed.
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override { engine::Log::setEcho(true); }

    // A scene of the controller and the loader; the loader reads at its start.
    void run(bool debug) {
        engine.buildScene([&] {
            scenes::GameParts parts = scenes::wireGame(engine::GameObject::create("GameControl"), debug);
            control = parts.game;
            loader = parts.loader;
        });
        // The first frame runs the loader's start, so a test must put its files in place before it
        // calls run().
        engine.tick(1 / 60.f);
    }
    // The closing slash belongs to the expected log texts and lets a file name be appended
    // directly.
    std::string devFolder() const { return storage.dataDir() + "/Levels/"; }
    bool errorMentions(const std::string& part) const {
        for (const engine::LogLine& l : log.lines())
            if (l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    TestStorage storage;
    engine::Engine engine;
    engine::LogCapture log;
    // Both pointers are null until run() has built the scene.
    GameControl* control = nullptr;
    LevelsLoader* loader = nullptr;
};

TEST_F(LevelsLoaderTest, PacksAreSortedByIdKeepingTheReadOrderOfEqualIds) {
    // The files are read in the order a, b, c/d, e, with the ids 2, 1, 0, 1. Sorting moves "zero"
    // to the front, and "one-first" must stay ahead of "one-second". Packaged packs are also found
    // in subfolders.
    storage.asset("Levels/a.json", packWithId(2, "two"));
    storage.asset("Levels/b.json", packWithId(1, "one-first"));
    storage.asset("Levels/c/d.json", packWithId(0, "zero"));
    storage.asset("Levels/e.json", packWithId(1, "one-second"));
    run(false);
    EXPECT_EQ(names(loader->LevelPacks), (std::vector<std::string>{"zero", "one-first", "one-second", "two"}));
    EXPECT_TRUE(control->levelsLoaded);
    EXPECT_TRUE(control->playerDataLoaded);
}

TEST_F(LevelsLoaderTest, ABrokenPackIsSkippedWithAnErrorNamingItsFile) {
    storage.asset("Levels/a.json", packWithId(1, "one"));
    storage.asset("Levels/broken.json", R"({"name": "broken", "id": )");
    // Valid JSON, but its group count is far too large to make room for; it has to end as an error
    // of this pack alone.
    storage.asset("Levels/huge.json", R"({"id": 3, "levels": [{"rows": 2000000000}]})");
    storage.asset("Levels/list.json", "[1, 2, 3]");  // valid JSON, but no pack
    storage.asset("Levels/z.json", packWithId(2, "two"));
    run(false);
    EXPECT_EQ(names(loader->LevelPacks), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(errorMentions("Levels/broken"));
    EXPECT_TRUE(errorMentions("Levels/huge"));
    EXPECT_TRUE(errorMentions("Levels/list"));
    // Broken packs do not keep loading from being reported as finished.
    EXPECT_TRUE(control->levelsLoaded);
}

TEST_F(LevelsLoaderTest, DeveloperFolderIsReadFirstWithItsExtensionInAnyCase) {
    storage.asset("Levels/packaged.json", packWithId(0, "packaged"));
    storage.dataFile("Levels/PACK.JSON", packWithId(5, "dev"));
    // This file and the next hold valid packs, so only the extension keeps out the one and only
    // the subfolder the other.
    storage.dataFile("Levels/notes.txt", packWithId(6, "notes"));
    storage.dataFile("Levels/sub/inner.json", packWithId(7, "inner"));
    run(true);
    // Once the developer folder gives a pack, the packaged ones are not added.
    EXPECT_EQ(names(loader->LevelPacks), std::vector<std::string>{"dev"});
    EXPECT_EQ(log.count("Loading levelpacks from: " + devFolder()), 1);
}

TEST_F(LevelsLoaderTest, ABrokenDeveloperPackIsNamedAndTheOthersLoad) {
    storage.dataFile("Levels/bad.json", "[1,");
    storage.dataFile("Levels/good.json", packWithId(5, "dev"));
    run(true);
    EXPECT_EQ(names(loader->LevelPacks), std::vector<std::string>{"dev"});
    EXPECT_TRUE(errorMentions(devFolder() + "bad.json"));
}

TEST_F(LevelsLoaderTest, DeveloperFolderWithoutPacksFallsBackToThePackagedOnes) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        bool noFilesLine;
    };
    // The "No files found" line depends on whether the folder held files, not on whether a pack
    // came of them: a text file or a broken pack is enough to suppress it.
    const Case cases[] = {
        {"no folder", {}, true},
        {"only a text file", {{"Levels/readme.txt", packWithId(6, "notes")}}, false},
        {"only a broken pack", {{"Levels/bad.json", "{"}}, false},
    };
    storage.asset("Levels/packaged.json", packWithId(0, "packaged"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the developer folder; only the files written next bring it
        // back.
        std::filesystem::remove_all(storage.dataDir());
        for (const auto& [path, text] : c.files) storage.dataFile(path, text);
        engine::LogCapture caseLog;
        LevelsLoader& l = engine::GameObject::create("loader").addComponent<LevelsLoader>();
        l.doDebugLoading = true;
        // Called directly, without a frame, so the flag for developer loading has to be set before
        // it.
        l.LoadLevels();
        EXPECT_EQ(names(l.LevelPacks), std::vector<std::string>{"packaged"});
        // This holds for the first case as well, where no file was written: loading creates the
        // missing folder.
        EXPECT_TRUE(engine::files::directoryExists(devFolder()));
        EXPECT_EQ(caseLog.count("No files found. " + devFolder()), c.noFilesLine ? 1 : 0);
    }
}

TEST_F(LevelsLoaderTest, WithoutDeveloperLoadingTheFolderIsNotTouched) {
    storage.asset("Levels/packaged.json", packWithId(0, "packaged"));
    storage.dataFile("Levels/dev.json", packWithId(5, "dev"));
    run(false);
    EXPECT_EQ(names(loader->LevelPacks), std::vector<std::string>{"packaged"});
    EXPECT_FALSE(log.contains("Loading levelpacks from: "));
}

TEST_F(LevelsLoaderTest, LoadingAgainStartsFromAnEmptyList) {
    storage.asset("Levels/a.json", packWithId(1, "one"));
    run(false);
    // run() has already loaded once, so a list that was not cleared would hold "one" twice.
    loader->LoadLevels();
    EXPECT_EQ(names(loader->LevelPacks), std::vector<std::string>{"one"});
}

// A level whose groups do not fill the four-by-four board could never be won:
// it is left out with one error line naming the file and the level, and the
// pack's other levels load.
TEST_F(LevelsLoaderTest, ALevelThatDoesNotFitTheBoardIsLeftOutAndNamed) {
    // Writes one group with its header last: group(1, 2) gives "row1": ["c10", "c11", "H1"].
    auto group = [](int k, int cards) {
        std::string g = "\"row" + std::to_string(k) + "\": [";
        for (int c = 0; c < cards; ++c) g += "\"c" + std::to_string(k) + std::to_string(c) + "\", ";
        return g + "\"H" + std::to_string(k) + "\"]";
    };
    // "columns" counts the cards of a group, "rows" the groups.
    auto level = [&](int id, int columns, std::vector<int> groups) {
        // "rows" follows from the number of groups, but "columns" is passed separately, so a
        // group's size can contradict it. level(14, 4, {4, 4, 4}) claims 4 cards a group and 3
        // groups, which agrees with itself but leaves a column of the board empty.
        std::string l = "{\"id\": " + std::to_string(id) + ", \"columns\": " + std::to_string(columns) +
                        ", \"rows\": " + std::to_string(groups.size());
        // Groups are numbered from 1 in the file but counted from 0 here.
        for (std::size_t k = 0; k < groups.size(); ++k) l += ", " + group(int(k) + 1, groups[k]);
        return l + "}";
    };
    struct Case {
        const char* what;
        std::string level;
    };
    // The ids run from 11 upwards in table order; the loop at the end relies on that to find the
    // matching description.
    const Case misfits[] = {
        {"a group of three cards", level(11, 4, {4, 3, 4, 4})},
        {"a group of five cards", level(12, 4, {4, 4, 4, 5})},
        {"five groups", level(13, 4, {4, 4, 4, 4, 4})},
        {"three groups", level(14, 4, {4, 4, 4})},
        {"groups of three on a board of three rows", level(15, 3, {3, 3, 3, 3})},
        {"no groups", level(16, 4, {})},
    };
    std::string levels = level(1, 4, {4, 4, 4, 4});
    for (const Case& c : misfits) levels += ", " + c.level;
    storage.asset("Levels/misfits.json", R"({"name": "P", "id": 0, "levels": [)" + levels + "]}");
    run(false);
    ASSERT_EQ(loader->LevelPacks.size(), 1u);
    ASSERT_EQ(loader->LevelPacks[0].levels.size(), 1u);
    EXPECT_EQ(loader->LevelPacks[0].levels[0].id, 1);
    EXPECT_EQ(log.errorCount(), static_cast<int>(std::size(misfits)));
    for (int id = 11; id <= 16; ++id) {
        SCOPED_TRACE(misfits[id - 11].what);
        // The space after the number ends it, so "level 11 " cannot match a longer number that
        // begins with 11.
        EXPECT_TRUE(errorMentions("Levels/misfits: level " + std::to_string(id) + " "));
    }
}
