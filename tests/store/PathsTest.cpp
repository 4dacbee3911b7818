/*
 * Checks how resolvePaths turns options and environment values into the folders for preferences,
 * data and assets. Explicit options win over the environment, which wins over defaults below the
 * home folder. The environment is passed in as plain values, so the process's own variables play
 * no part.
 */
#include "platform/store/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/TempDir.h"

using engine::PathEnvironment;
using engine::PathOptions;
using engine::resolvePaths;

TEST(StorePaths, PreferencesAndDataFolders) {
    struct Case {
        const char* what;
        PathOptions options;
        PathEnvironment env;
        const char* configDir;
        const char* dataDir;
    };
    // Trailing slashes are dropped. The XDG folders gain a "kindred" subfolder, while the
    // --data-dir folder is used as it stands.
    const Case cases[] = {
        {"defaults below home",
         {},
         {"/home/ann", "", "", "/opt"},
         "/home/ann/.config/kindred",
         "/home/ann/.local/share/kindred"},
        {"XDG folders win", {}, {"/home/ann", "/cfg/", "/data", "/opt"}, "/cfg/kindred", "/data/kindred"},
        {"relative XDG folders are ignored",
         {},
         {"/home/ann", "cfg", "data", "/opt"},
         "/home/ann/.config/kindred",
         "/home/ann/.local/share/kindred"},
        {"--data-dir holds both", {"/tmp/run/", ""}, {"/home/ann", "/cfg", "/data", "/opt"}, "/tmp/run", "/tmp/run"},
    };
    for (const Case& c : cases) {
        engine::Paths paths = resolvePaths(c.options, c.env);
        EXPECT_EQ(paths.configDir, c.configDir) << c.what;
        EXPECT_EQ(paths.dataDir, c.dataDir) << c.what;
    }
    EXPECT_EQ(resolvePaths({"/tmp/run", ""}, {}).preferencesFile(), "/tmp/run/preferences.txt");
}

TEST(StorePaths, AssetsBesideTheExecutableElseInstalledElseExplicit) {
    TempDir dir;
    std::string bin = dir / "prefix/bin";
    std::filesystem::create_directories(bin);
    PathEnvironment env{"/home/ann", "", "", bin};

    // Order matters: without bin/assets the installed location is returned, though that folder
    // does not exist here either. Creating bin/assets then changes the answer for the same
    // environment.
    EXPECT_EQ(resolvePaths({}, env).assetsRoot, dir / "prefix/share/kindred");
    std::filesystem::create_directories(bin + "/assets");
    EXPECT_EQ(resolvePaths({}, env).assetsRoot, bin + "/assets");
    EXPECT_EQ(resolvePaths({"", "/my/assets/"}, env).assetsRoot, "/my/assets");
}
