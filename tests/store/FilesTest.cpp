/*
 * Exercises the file helpers on real files, folders, links and pipes. Each test works in a
 * temporary folder of its own, so they share no state and can run in any order. Besides the answer
 * of a call, the tests look at what is left on disk: an atomic write either replaces the whole
 * file or leaves the old one with no temporary beside it. Faults of the file system come back as
 * false, an empty result or an error text, while an exception thrown by a caller's own writer
 * passes through.
 */
#include "platform/store/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "store/TempDir.h"

namespace files = engine::files;

namespace {

// Everything in the folder other than the named file: a failed atomic write
// must leave no temporary file behind.
int otherEntries(const TempDir& dir, const std::string& keep) {
    // The iterator does not descend, so a subfolder counts as one entry whatever it holds.
    int n = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename() != keep) ++n;
    return n;
}

}  // namespace

TEST(StoreFiles, AtomicWriteReplacesOnlyWhenComplete) {
    TempDir dir;
    std::string file = dir.write("save.dat", "old content");

    // The writer's return value decides: false drops the half-written text, and the old content
    // must still be there in full.
    bool halfThenFail = files::writeFileAtomic(file, [](std::FILE* f) {
        std::fputs("new co", f);
        return false;
    });
    EXPECT_FALSE(halfThenFail);
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_EQ(otherEntries(dir, "save.dat"), 0);

    // The exception has to reach the caller and not turn into a plain false, yet the temporary
    // must be gone all the same. The lambda names its return type because it has no return
    // statement to deduce bool from.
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

// Missing parent folders are not created by a write, and the error text names the path that
// failed.
TEST(StoreFiles, AtomicWriteIntoMissingFolderFailsWithReason) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(files::writeTextAtomic(dir / "no/such/folder/file", "x", &error));
    EXPECT_NE(error.find("no/such/folder/file"), std::string::npos) << error;
}

// The files are created out of order, so the order of the result comes from listFiles() itself.
// The subfolder and the file inside it are left out, and a missing folder gives an empty list.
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
    // The parent "one" does not exist either, so both levels are made in one call. Repeating the
    // call succeeds, because what counts is that the folder is there afterwards.
    EXPECT_TRUE(files::createDirectory(nested));
    EXPECT_TRUE(files::directoryExists(nested));
    EXPECT_TRUE(files::createDirectory(nested));
    EXPECT_FALSE(files::fileExists(nested));

    std::string file = dir.write("one/file", "x");
    EXPECT_TRUE(files::fileExists(file));
    // A file already holding the name makes the call fail; it is not replaced by a folder.
    EXPECT_FALSE(files::createDirectory(file));
}

TEST(StoreFiles, ReadingTextAndBytes) {
    TempDir dir;
    // The text starts with the three-byte UTF-8 byte order mark. readText() drops it, while
    // readBytes() keeps it: 3 bytes plus 12 for the rest, since "ü" and "ß" take two bytes each.
    std::string text = dir.write("bom.txt", "\xEF\xBB\xBFkey=Grüße\n");
    EXPECT_EQ(files::readText(text), "key=Grüße\n");
    EXPECT_EQ(files::readBytes(text)->size(), 3u + 12u);

    // Zero bytes at the start and the end would cut the data short if it were ever handled as a C
    // string.
    std::vector<std::uint8_t> bytes{0, 1, 0xff, 0};
    ASSERT_TRUE(files::writeBytes(dir / "raw", bytes));
    EXPECT_EQ(files::readBytes(dir / "raw"), bytes);

    std::string error;
    EXPECT_EQ(files::readText(dir / "missing", &error), std::nullopt);
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(files::readBytes(dir.path()), std::nullopt);  // a folder is not a file
}

// Cleaning up goes by the exact file name plus the form of the ending. "AbC123" has six characters
// and is removed; "short" has five and stays, as does the temporary that belongs to
// preferences.txt.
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

TEST(StoreFiles, OnlyRegularFilesWithinTheLimitAreRead) {
    TempDir dir;
    // Opening a pipe that has no writer normally blocks, and /dev/zero never ends. A reader that
    // did not check the kind of file would hang or fill the memory instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    // A relative link target is resolved from the link's own folder, and it need not exist yet
    // when the link is made.
    std::filesystem::create_symlink("plain", dir / "link");
    dir.write("plain", "12345");
    struct Case {
        std::string path;
        files::ReadOptions options;
        files::ReadFault fault;
        const char* says;
    };
    // "plain" holds 5 bytes, so a limit of 4 refuses it, while the limit of 5 in the last check
    // lets it through. The second option says whether links are followed: with false the link
    // itself is refused.
    const Case cases[] = {
        {dir / "fifo", {}, files::ReadFault::NotRegular, "is a FIFO"},
        {dir / "zero", {}, files::ReadFault::NotRegular, "is a device"},
        {dir.path(), {}, files::ReadFault::NotRegular, "is a folder"},
        {dir / "plain", {4, true}, files::ReadFault::TooLarge, "larger than 4 bytes"},
        {dir / "link", {files::kDefaultReadLimit, false}, files::ReadFault::NotRegular, "symbolic link"},
        {dir / "missing", {}, files::ReadFault::Missing, "missing"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a fault or text left from the row before cannot satisfy the
        // checks.
        files::ReadFailure failure;
        EXPECT_EQ(files::readBytes(c.path, failure, c.options), std::nullopt) << c.path;
        EXPECT_EQ(failure.fault, c.fault) << c.path;
        EXPECT_NE(failure.text.find(c.path), std::string::npos) << failure.text;
        EXPECT_NE(failure.text.find(c.says), std::string::npos) << failure.text;
    }
    files::ReadFailure failure;
    EXPECT_EQ(files::readText(dir / "link", failure, {5, true}), "12345");
}

// No fault of the file system throws: each of these answers false or empty.
TEST(StoreFiles, FoldersThatCannotBeReachedAnswerFalse) {
    TempDir dir;
    // The link points to itself, so resolving it can never reach a file or folder.
    std::filesystem::create_symlink("loop", dir / "loop");
    // The third path has a name of 5000 characters, far beyond the 255 bytes that common file
    // systems allow.
    const std::string paths[] = {dir / "loop", dir / "loop/inner", dir / std::string(5000, 'x') + "/y"};
    for (const std::string& path : paths) {
        std::string error;
        EXPECT_FALSE(files::createDirectory(path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(files::directoryExists(path));
        EXPECT_FALSE(files::fileExists(path));
        EXPECT_TRUE(files::listFiles(path).empty());
        EXPECT_EQ(files::readText(path), std::nullopt);
        EXPECT_FALSE(files::writeTextAtomic(path + "/file", "x"));
        // There is no result to check: the call passes by not throwing, since an exception would
        // fail the test.
        files::removeLeftoverTemporaries(path + "/file");
    }
}

TEST(StoreFiles, AtomicWritesKeepLinksAndRefuseWhatIsNoFile) {
    TempDir dir;
    std::string target = dir.write("real/save.dat", "old");
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    std::filesystem::create_symlink("real/save.dat", dir / "middle");
    // The chain runs from save.dat over middle to real/save.dat. Renaming a temporary onto the
    // first name would turn the link into a plain file, so the write has to land at the end of the
    // chain.
    std::filesystem::create_symlink(dir / "middle", dir / "save.dat");
    ASSERT_TRUE(files::writeTextAtomic(dir / "save.dat", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "save.dat"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "middle"));
    EXPECT_EQ(TempDir::read(target), "new");
    // An atomic write puts a new file in place of the old one, so the old permissions must be
    // carried over on purpose.
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));

    ASSERT_TRUE(files::writeTextAtomic(dir / "fresh.dat", "x"));
    // With no old file to copy permissions from, the new one is readable and writable by its owner
    // alone.
    EXPECT_EQ(std::filesystem::status(dir / "fresh.dat").permissions(), std::filesystem::perms(0600));

    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_symlink("nowhere/file", dir / "dangling");
    struct Case {
        std::string path;
        const char* says;
    };
    const Case refused[] = {{dir / "fifo", "is a FIFO"},
                            {dir / "zero", "/dev/zero is a device"},
                            {dir / "dangling", "which does not exist"}};
    for (const Case& c : refused) {
        // symlink_status looks at the link and not at its target. The same kind before and after
        // shows that the refused write did not replace the pipe or link with a file.
        auto kind = std::filesystem::symlink_status(c.path).type();
        std::string error;
        EXPECT_FALSE(files::writeTextAtomic(c.path, "x", &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), kind) << c.path;
    }
    // The folder named by the dangling link must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

// The leftover lies beside the real file, not beside the link, so it is found only by following
// the link first. The link and its target both survive, as fileExists() at the end sees the file
// through the link.
TEST(StoreFiles, LeftoversBesideALinksTargetAreRemoved) {
    TempDir dir;
    dir.write("real/player.dat", "saved");
    std::string leftover = dir.write("real/player.dat.tmp-AbC123", "half a save");
    std::filesystem::create_symlink("real/player.dat", dir / "player.dat");
    files::removeLeftoverTemporaries(dir / "player.dat");
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(files::fileExists(dir / "player.dat"));
}
