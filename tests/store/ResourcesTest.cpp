/*
 * Checks Resources against a small tree of real files: loadText finds one text by its name without
 * extension, and loadAllTexts collects the texts below a folder. Only .txt and .json files count
 * as texts.
 */
#include "platform/store/Resources.h"

#include <gtest/gtest.h>

#include "store/TempDir.h"

using engine::Resources;

TEST(StoreResources, LoadTextByExactStem) {
    TempDir dir;
    dir.write("Languages/values_de.txt", "de");
    dir.write("Languages/values/values.txt", "fallback");
    dir.write("Levels/easy.json", "{}");
    dir.write("Both.txt", "text wins");
    dir.write("Both.json", "json");
    dir.write("Other.csv", "not text");
    Resources resources(dir.path() + "/");

    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // A name must match the whole stem, so neither a shorter prefix nor a name with its extension
    // finds anything. When both kinds exist, .txt wins over .json.
    const Case cases[] = {
        {"Languages/values_de", "de"},
        {"Languages/values/values", "fallback"},
        {"Languages/values", std::nullopt},  // a folder, and not a prefix of values_de
        {"Languages/values_d", std::nullopt},
        {"Languages/values_de.txt", std::nullopt},
        {"Levels/easy", "{}"},
        {"Both", "text wins"},
        {"Other", std::nullopt},
        {"../outside", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resources.loadText(c.name), c.text) << c.name;
}

TEST(StoreResources, LoadAllTextsBelowFolderInPathOrder) {
    TempDir dir;
    // Files are made out of order, so the sorted result cannot come from creation order. Hidden
    // files and everything inside hidden folders are left out.
    dir.write("Levels/b.json", "b");
    dir.write("Levels/a.json", "a");
    dir.write("Levels/b/x.json", "bx");
    dir.write("Levels/c.txt", "c");
    dir.write("Levels/notes.md", "skipped");
    dir.write("Levels/.a.json.swp", "skipped");
    dir.write("Levels/.hidden/z.json", "skipped");
    dir.write("LevelsExtra/d.json", "not below Levels/");
    Resources resources(dir.path());

    // The closing slash is optional, and without it "Levels" must still not match LevelsExtra.
    for (const char* folder : {"Levels/", "Levels"}) {
        std::vector<std::string> seen;
        for (auto& r : resources.loadAllTexts(folder)) seen.push_back(r.name + "=" + r.text);
        EXPECT_EQ(seen, (std::vector<std::string>{"Levels/a=a", "Levels/b=b", "Levels/b/x=bx", "Levels/c=c"}))
            << folder;
    }
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(resources.loadAllTexts("Missing/").empty());
}
