#include "platform/store/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "store/TempDir.h"

namespace files = engine::files;

namespace {

// Everything in the folder other than the named file: a failed atomic write
// must leave no temporary file behind.
int otherEntries(const TempDir& dir, const std::string& keep) {
    int n = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename() != keep) ++n;
    return n;
}

}  // namespace

TEST(StoreFiles, AtomicWriteReplacesOnlyWhenComplete) {
    TempDir dir;
    std::string file = dir.write("save.dat", "old content");

    bool halfThenFail = files::writeFileAtomic(file, [](std::FILE* f) {
        std::fputs("new co", f);
        return false;
    });
    EXPECT_FALSE(halfThenFail);
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_EQ(otherEntries(dir, "save.dat"), 0);

    EXPECT_THROW(files::writeFileAtomic(file,
                                        [](std::FILE* f) -> bool {
                                            std::fputs("new co", f);
                                            throw std::runtime_error("interrupted");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_EQ(otherEntries(dir, "save.dat"), 0);

    EXPECT_TRUE(files::writeTextAtomic(file, "new content"));
    EXPECT_EQ(TempDir::read(file), "new content");
    EXPECT_EQ(otherEntries(dir, "save.dat"), 0);
}

TEST(StoreFiles, AtomicWriteIntoMissingFolderFailsWithReason) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(files::writeTextAtomic(dir / "no/such/folder/file", "x", &error));
    EXPECT_NE(error.find("no/such/folder/file"), std::string::npos) << error;
}

TEST(StoreFiles, ListFilesGivesOnlyFilesInNameOrder) {
    TempDir dir;
    dir.write("b.json", "");
    dir.write("A.json", "");
    dir.write("a.txt", "");
    dir.write("sub/inner.json", "");
    EXPECT_EQ(files::listFiles(dir.path()), (std::vector<std::string>{dir / "A.json", dir / "a.txt", dir / "b.json"}));
    EXPECT_TRUE(files::listFiles(dir / "missing").empty());
}

TEST(StoreFiles, DirectoriesAndExistence) {
    TempDir dir;
    std::string nested = dir / "one/two";
    EXPECT_FALSE(files::directoryExists(nested));
    EXPECT_TRUE(files::createDirectory(nested));
    EXPECT_TRUE(files::directoryExists(nested));
    EXPECT_TRUE(files::createDirectory(nested));
    EXPECT_FALSE(files::fileExists(nested));

    std::string file = dir.write("one/file", "x");
    EXPECT_TRUE(files::fileExists(file));
    EXPECT_FALSE(files::createDirectory(file));
}

TEST(StoreFiles, ReadingTextAndBytes) {
    TempDir dir;
    std::string text = dir.write("bom.txt", "\xEF\xBB\xBFkey=Grüße\n");
    EXPECT_EQ(files::readText(text), "key=Grüße\n");
    EXPECT_EQ(files::readBytes(text)->size(), 3u + 12u);

    std::vector<std::uint8_t> bytes{0, 1, 0xff, 0};
    ASSERT_TRUE(files::writeBytes(dir / "raw", bytes));
    EXPECT_EQ(files::readBytes(dir / "raw"), bytes);

    std::string error;
    EXPECT_EQ(files::readText(dir / "missing", &error), std::nullopt);
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(files::readBytes(dir.path()), std::nullopt);  // a folder is not a file
}

TEST(FilesTest, LeftoverTemporariesOfOneFileAreRemoved) {
    TempDir dir;
    std::string target = dir.write("player.dat", "saved");
    std::string leftover = dir.write("player.dat.tmp-AbC123", "half a save");
    std::string otherFiles = dir.write("preferences.txt.tmp-AbC123", "another file's");
    std::string lookalike = dir.write("player.dat.tmp-short", "not ours");
    engine::files::removeLeftoverTemporaries(target);
    EXPECT_TRUE(engine::files::fileExists(target));
    EXPECT_FALSE(engine::files::fileExists(leftover));
    EXPECT_TRUE(engine::files::fileExists(otherFiles));
    EXPECT_TRUE(engine::files::fileExists(lookalike));
}
