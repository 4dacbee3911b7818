// kindred-tool progress, run as the built program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "data/ProgressFormat.h"
#include "platform/store/Files.h"
#include "store/TempDir.h"

namespace {

// The path is built once at start-up from the build directory macro, so these tests drive the
// compiled program and not the functions behind it.
const std::string kTool = std::string(KINDRED_BUILD_DIR) + "/kindred-tool";

// What one run left behind. The texts are copies, so a result stays valid after a later run has
// overwritten the output files.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the tool through the shell with its three streams tied to files in the test's folder. File
// paths are put in single quotes so that spaces survive; args goes in as it is, so callers quote
// their own paths.
ToolRun runTool(const TempDir& dir, const std::string& args, const std::string& input = "") {
    std::string in = dir.write("stdin.txt", input);
    std::string command = "'" + kTool + "' " + args + " < '" + in + "' > '" + (dir / "stdout.txt") + "' 2> '" +
                          (dir / "stderr.txt") + "'";
    int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code. WEXITSTATUS has a meaning only after a
    // normal exit, so a run ended by a signal becomes -1, which no expected code matches.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::read(dir / "stdout.txt"),
            TempDir::read(dir / "stderr.txt")};
}

class DataProgressTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "kindred-tool is not built";
    }
    TempDir dir;
};

}  // namespace

TEST_F(DataProgressTool, WriteThenDumpKeepsOrderAndGivesEveryValueAsText) {
    std::string file = dir / "player.dat";
    ToolRun written = runTool(dir, "progress write '" + file + "'",
                              R"({"playerdata": {"reviewGiven": false, "levelsplayed": 0,
                              "LastShareDate": "", "levelpacks": [
                              {"no_levelsUnlocked": 3, "name": "EASY", "id": 1}]}})");
    ASSERT_EQ(written.exitCode, 0) << written.err;

    // The very bytes the game writes for this tree.
    engine::JsonNode tree = readProgressFile(file);
    // The tree read back is serialised again, so the count covers the uncompressed form and not
    // the length of the file on disk.
    EXPECT_EQ(serializeProgress(tree).size(), 132u);

    ToolRun dumped = runTool(dir, "progress dump '" + file + "'");
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    // Parsing the dump and printing it compactly leaves its white space out of the comparison,
    // while key order and the quotes around 0, 3 and false still count.
    EXPECT_EQ(engine::JsonNode::parse(dumped.out).toJsonText(-1),
              R"({"playerdata":{"reviewGiven":"false","levelsplayed":"0","LastShareDate":"",)"
              R"("levelpacks":[{"no_levelsUnlocked":"3","name":"EASY","id":"1"}]}})");
}

TEST_F(DataProgressTool, DamagedOrMissingFilesGiveTheErrorLineAndExitOne) {
    std::string damaged = dir / "damaged.dat";
    // The single byte 8 is compressed properly, so unpacking succeeds and the failure comes from
    // reading the tag, which is the 8 in the message.
    ASSERT_TRUE(engine::files::writeBytesAtomic(damaged, compressProgress(std::vector<std::uint8_t>{8})));
    ToolRun run = runTool(dir, "progress dump '" + damaged + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, damaged + ": Error deserializing JSON. Unknown tag: 8\n");

    EXPECT_EQ(runTool(dir, "progress dump '" + (dir / "missing.dat") + "'").exitCode, 1);
}

TEST_F(DataProgressTool, BadInputLeavesTheFileAlone) {
    std::string file = dir / "player.dat";
    ASSERT_EQ(runTool(dir, "progress write '" + file + "'", R"({"a": 1})").exitCode, 0);
    ToolRun bad = runTool(dir, "progress write '" + file + "'", R"({"a": )");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("standard input"), std::string::npos) << bad.err;
    // The cut-off JSON must be refused before the file is touched, so the 1 from the first write
    // is still there.
    EXPECT_EQ(readProgressFile(file)["a"].text(), "1");

    EXPECT_EQ(runTool(dir, "progress").exitCode, 2);
}
