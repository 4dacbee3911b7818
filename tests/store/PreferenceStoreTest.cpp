/*
 * Checks PreferenceStore, which reads typed values from a line-based text file when constructed,
 * keeps changes in memory and writes them on flush, at the end of a frame or on destruction. Most
 * tests therefore work in rounds: one store writes and goes out of scope, then a second store on
 * the same path shows what reached the disk. The rest prepare a file that is damaged, blocked or
 * unreadable and check what is logged, what is set aside and whether saving is still allowed.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "store/TempDir.h"

using engine::PreferenceStore;

namespace {

class StorePreferences : public ::testing::Test {
protected:
    // The echo setting is shared by the whole process, so TearDown has to turn it on again for the
    // tests that follow.
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override { engine::Log::setEcho(true); }

    TempDir dir;
    // The folders in this path do not exist yet, so a first save has to create them.
    std::string file = dir / "config/kindred/preferences.txt";
};

}  // namespace

TEST_F(StorePreferences, MissingKeysReadAsDefaultsAndKindsAreKept) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.hasKey("hintsNo"));
    EXPECT_EQ(store.getInt("hintsNo"), 0);
    EXPECT_EQ(store.getFloat("MUSIC_VOLUME"), 0.0f);
    EXPECT_EQ(store.getString("Language"), "");

    // A stored 0 reads the same as a missing key; only hasKey tells them apart.
    store.setInt("hintsNo", 0);
    EXPECT_TRUE(store.hasKey("hintsNo"));
    store.setFloat("MUSIC_VOLUME", 0.3f);
    store.setString("Language", "Português");

    // Another kind reads as that kind's missing value; setting changes the kind.
    EXPECT_EQ(store.getFloat("hintsNo"), 0.0f);
    EXPECT_EQ(store.getString("MUSIC_VOLUME"), "");
    EXPECT_EQ(store.getInt("Language"), 0);
    // The text "3" is not converted on reading, so getInt gives 0 although the text looks like a
    // number.
    store.setString("hintsNo", "3");
    EXPECT_EQ(store.getInt("hintsNo"), 0);
    EXPECT_EQ(store.getString("hintsNo"), "3");
}

TEST_F(StorePreferences, ValuesSurviveReopeningExactly) {
    // Used both as key and as value. The file holds one entry per line, so a raw line break or
    // quote in either would break the entry unless it is escaped.
    const std::string awkward = "quote \" slash \\ tab \t line\nbell \x07 end";
    {
        PreferenceStore store(file);
        store.setInt("EasyPack", 1);
        store.setInt("min", INT32_MIN);
        store.setFloat("MUSIC_VOLUME", 0.3f);
        // 1e-40 is below the smallest normal float, about 1.2e-38, so this catches a reader that
        // rounds such values to zero or refuses them.
        store.setFloat("tiny", 1e-40f);
        store.setFloat("nan", std::nanf(""));
        store.setString("Language", "Français");
        store.setString(awkward, awkward);
        store.setString("empty", "");
        EXPECT_TRUE(store.flush());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.getInt("EasyPack"), 1);
    EXPECT_EQ(again.getInt("min"), INT32_MIN);
    EXPECT_EQ(again.getFloat("MUSIC_VOLUME"), 0.3f);
    EXPECT_EQ(again.getFloat("tiny"), 1e-40f);
    // NaN is not equal to itself, so a comparison with the stored value would fail even when it
    // was read correctly.
    EXPECT_TRUE(std::isnan(again.getFloat("nan")));
    EXPECT_EQ(again.getString("Language"), "Français");
    EXPECT_EQ(again.getString(awkward), awkward);
    EXPECT_TRUE(again.hasKey("empty"));

    std::string text = TempDir::read(file);
    // The float is written with as few digits as needed, 0.3 rather than 0.300000012, and still
    // reads back as the same float.
    EXPECT_NE(text.find("float \"MUSIC_VOLUME\" 0.3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("string \"Language\" \"Français\"\n"), std::string::npos) << text;
}

TEST_F(StorePreferences, WritesOnlyWhenAValueChanged) {
    PreferenceStore store(file);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing changed: no file at all

    store.setInt("SOUND_ON", 1);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());

    // With the file gone, a write would show by bringing it back. Setting the value it already has
    // must not count as a change.
    std::filesystem::remove(file);
    store.setInt("SOUND_ON", 1);
    store.flush();
    EXPECT_FALSE(std::filesystem::exists(file));

    store.setInt("SOUND_ON", 0);
    EXPECT_TRUE(store.hasPendingChanges());
}

// Frames that set a scene up come back to back: their changes wait for the
// first frame that is not one, but never longer than the limit, and never past
// the store's end.
TEST_F(StorePreferences, SetUpFramesWriteOnceAfterTheLast) {
    PreferenceStore store(file);
    store.setInt("EasyPack", 1);
    // The result is true although nothing was written: putting a save off is not a failure.
    EXPECT_TRUE(store.endFrame(true));
    store.setString("Language", "English");
    EXPECT_TRUE(store.endFrame(true));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(store.writes(), 0);
    // One write carries the changes of both earlier frames.
    EXPECT_TRUE(store.endFrame(false));
    EXPECT_EQ(store.writes(), 1);
    EXPECT_EQ(PreferenceStore(file).getString("Language"), "English");

    // A set-up that never ends still saves.
    for (int frame = 0; frame <= PreferenceStore::kMaxDeferredFrames; ++frame) {
        // The loop runs kMaxDeferredFrames + 1 times. All but the last frame wait, and the last
        // one forces the write, so the count rises from 1 to 2 and the file holds the final frame
        // number.
        store.setInt("frame", frame);
        store.endFrame(true);
    }
    EXPECT_EQ(store.writes(), 2);
    EXPECT_EQ(PreferenceStore(file).getInt("frame"), PreferenceStore::kMaxDeferredFrames);

    // A frame that changed nothing writes nothing, set-up or not.
    EXPECT_TRUE(store.endFrame(false));
    EXPECT_EQ(store.writes(), 2);
}

TEST_F(StorePreferences, ChangesLeftWaitingBySetUpReachTheFileAtDestruction) {
    {
        PreferenceStore store(file);
        store.setInt("rated", 1);
        store.endFrame(true);
    }
    EXPECT_EQ(PreferenceStore(file).getInt("rated"), 1);
}

TEST_F(StorePreferences, ChangesReachTheFileAtDestruction) {
    { PreferenceStore(file).setInt("rated", 1); }
    EXPECT_EQ(PreferenceStore(file).getInt("rated"), 1);
}

TEST_F(StorePreferences, AnInterruptedWriteLeavesTheOldValues) {
    {
        PreferenceStore store(file);
        store.setInt("hintsNo", 5);
        store.flush();
    }
    // A process killed while writing leaves its temporary file behind, possibly
    // complete, possibly cut short; neither is ever read.
    std::string good = TempDir::read(file);
    // The leftovers say 9 while the real file says 5, so reading either of them would show in the
    // result.
    dir.write("config/kindred/preferences.txt" + std::string(engine::files::kTempMarker) + "a1b2c3",
              "int \"hintsNo\" 9\n");
    dir.write("config/kindred/preferences.txt" + std::string(engine::files::kTempMarker) + "d4e5f6",
              "int \"hintsNo\" 9\nstr");

    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.getInt("hintsNo"), 5);
    EXPECT_EQ(TempDir::read(file), good);
    reopened.setInt("hintsNo", 6);
    reopened.flush();
    EXPECT_EQ(PreferenceStore(file).getInt("hintsNo"), 6);
}

TEST_F(StorePreferences, OpeningRemovesTheLeftoversOfInterruptedWrites) {
    const std::string leftover = "config/kindred/preferences.txt" + std::string(engine::files::kTempMarker);
    std::string cut = dir.write(leftover + "a1b2c3", "int \"hintsNo\" 9\nstr");
    std::string whole = dir.write(leftover + "Zz09Aa", "int \"hintsNo\" 9\n");
    // Same marker and ending, but it belongs to another file name. Cleaning up must match the
    // store's own name, or it would delete another file's temporary data.
    std::string notOurs =
        dir.write("config/kindred/other.txt" + std::string(engine::files::kTempMarker) + "a1b2c3", "x");
    PreferenceStore store(file);
    EXPECT_FALSE(engine::files::fileExists(cut));
    EXPECT_FALSE(engine::files::fileExists(whole));
    EXPECT_TRUE(engine::files::fileExists(notOurs));
}

TEST_F(StorePreferences, DamagedFileIsReportedKeptAsideAndReplacedByAGoodOne) {
    using namespace std::string_literals;
    // In each of these files the only line is bad, so nothing can be recovered and the whole file
    // counts as damaged. The s suffix on the last text keeps its zero byte; without it the text
    // would end after the 5 and be a good line.
    const std::string damagedTexts[] = {
        "int \"EasyPack\" one\n",        "float \"x\" 0.3 extra\n", "bool \"x\" 1\n",
        "string \"x\" \"unterminated\n", "int \"x\" 99999999999\n", "string \"bad escape \\q\" \"\"\n",
        "int \"hintsNo\" 5\0\n"s,
    };
    for (const std::string& damaged : damagedTexts) {
        TempDir fresh;
        std::string path = fresh.write("preferences.txt", damaged);
        // The capture must exist before the store, because the file is read and the damage
        // reported during construction.
        engine::LogCapture log;

        PreferenceStore store(path);
        EXPECT_FALSE(store.hasKey("hintsNo")) << damaged;
        EXPECT_EQ(log.errorCount(), 1) << damaged;
        EXPECT_TRUE(log.contains(path)) << damaged;
        EXPECT_EQ(TempDir::read(path + ".damaged"), damaged);

        store.setInt("hintsNo", 2);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(PreferenceStore(path).getInt("hintsNo"), 2);
        // The new good file must not touch the copy set aside, and neither the save nor the
        // reopening may add a second error.
        EXPECT_EQ(TempDir::read(path + ".damaged"), damaged);
        EXPECT_EQ(log.errorCount(), 1);
    }
}

TEST_F(StorePreferences, EveryDamagedFileIsKept) {
    std::string path = dir.write("preferences.txt", "first damage");
    { PreferenceStore store(path); }
    dir.write("preferences.txt", "second damage");
    { PreferenceStore store(path); }
    // A second damaged file gets a numbered name, so the first copy is not overwritten.
    EXPECT_EQ(TempDir::read(path + ".damaged"), "first damage");
    EXPECT_EQ(TempDir::read(path + ".damaged-2"), "second damage");
}

TEST_F(StorePreferences, OneBadLineLosesThatLineOnly) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each bad line sits between two good ones, which must both survive. The limits are close:
    // 2147483648 is one too many for an int, and 1e39 exceeds the largest float, about 3.4e38. The
    // last key holds a terminal escape byte, which must not reach the log raw.
    const Case cases[] = {
        {"int \"hintsNo\" 2147483648", "2147483648 is out of range for an int"},
        {"int \"hintsNo\" one", "one is not an int"},
        {"float \"hintsNo\" 1e39", "1e39 is out of range for a float"},
        {"bool \"hintsNo\" 1", "\"bool\" is not a kind"},
        {"string \"hintsNo\" \"open", "the value is not a quoted text"},
        {"int hintsNo 3", "the key is not a quoted text"},
        {"int \"hintsNo\" 3 4", "there is more after the value"},
        {"string \"\x1b[31mx\" \"open", "the value is not a quoted text"},
    };
    for (const Case& c : cases) {
        TempDir fresh;
        std::string path = fresh.write(
            "preferences.txt", std::string("int \"EasyPack\" 1\n") + c.line + "\nstring \"Language\" \"German\"\n");
        engine::LogCapture log;
        PreferenceStore store(path);
        EXPECT_EQ(store.getInt("EasyPack"), 1) << c.line;
        EXPECT_EQ(store.getString("Language"), "German") << c.line;
        EXPECT_FALSE(store.hasKey("hintsNo")) << c.line;
        // A lost line is a warning and not an error, and it produces exactly one log entry.
        EXPECT_EQ(log.errorCount(), 0) << c.line;
        ASSERT_EQ(log.lines().size(), 1u) << c.line;
        const std::string warning = log.lines()[0].text;
        EXPECT_NE(warning.find(path + " line 2"), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\x1b'), std::string::npos) << warning;
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged")) << c.line;
    }
}

TEST_F(StorePreferences, AFileLargerThanTheLimitIsSetAside) {
    // One byte over the limit. The text is a single comment line, which would be accepted at a
    // smaller size, so only the size can cause the error.
    std::string big(PreferenceStore::kMaxFileBytes + 1, '#');
    std::string path = dir.write("preferences.txt", big);
    engine::LogCapture log;
    PreferenceStore store(path);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("larger than"));
    EXPECT_EQ(TempDir::read(path + ".damaged").size(), big.size());
}

// Nothing to read, but no damage either: the thing in the way is left alone
// and this run does not save over it.
TEST_F(StorePreferences, AFifoADeviceOrAFolderIsReportedAndLeftAlone) {
    // A careless read would hang on the first two: opening a fifo waits for a writer, and
    // /dev/zero never ends.
    const std::function<void(const std::string&)> makers[] = {
        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
        [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
        [](const std::string& p) { std::filesystem::create_directories(p); },
    };
    for (const auto& make : makers) {
        TempDir fresh;
        std::string path = fresh / "preferences.txt";
        make(path);
        // symlink_status looks at the link itself. Following it would report the device and miss a
        // link that had been replaced.
        auto kind = std::filesystem::symlink_status(path).type();
        engine::LogCapture log;
        PreferenceStore store(path);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(log.contains(path + " cannot be read"));
        store.setInt("a", 1);
        // The store refuses to save for the rest of its life. It reports that through the result
        // alone, since the error count stays at 1.
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        EXPECT_EQ(log.errorCount(), 1);
    }
}

TEST_F(StorePreferences, AFileThatMayNotBeReadIsNotCalledDamaged) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; the damaged_files test runs this as another user";
    std::string path = dir.write("preferences.txt", "int \"hintsNo\" 4\n");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    engine::LogCapture log;
    PreferenceStore store(path);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Permission denied"));
    store.setInt("hintsNo", 1);
    // The folder is still writable, so a new file could be put in place of the unreadable one. The
    // store must refuse, as that would destroy values it never saw.
    EXPECT_FALSE(store.flush());
    // Reading has to be allowed again first, or the check below would get an empty text.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(TempDir::read(path), "int \"hintsNo\" 4\n");
}

TEST_F(StorePreferences, SavingThroughALinkKeepsTheLink) {
    std::string target = dir.write("real/preferences.txt", "int \"hintsNo\" 4\n");
    std::filesystem::create_directories(dir / "config");
    std::string link = dir / "config/preferences.txt";
    // A relative link target counts from the folder that holds the link, so this leads from config
    // to real.
    std::filesystem::create_symlink("../real/preferences.txt", link);
    {
        PreferenceStore store(link);
        EXPECT_EQ(store.getInt("hintsNo"), 4);
        store.setInt("hintsNo", 5);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Opening the target directly proves that the new value went into the real file.
    EXPECT_EQ(PreferenceStore(target).getInt("hintsNo"), 5);
}

TEST_F(StorePreferences, CommentsBlankLinesAndRepeatedKeysAreAccepted) {
    // Mixes Windows line ends, leading blanks and tabs, trailing blanks and a last line without a
    // line break. The key "a" occurs twice and the later value, -2, wins.
    std::string path =
        dir.write("preferences.txt", "# note\r\n\r\n   int \"a\" 1\r\n\tint \"a\" -2  \nfloat \"f\" 1e3");
    engine::LogCapture log;
    PreferenceStore store(path);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(store.getInt("a"), -2);
    EXPECT_EQ(store.getFloat("f"), 1000.0f);
}

TEST_F(StorePreferences, FailedWritesKeepChangesAndLogOnce) {
    // A regular file stands where the parent folder is needed, so the folders cannot be created
    // and every save fails.
    dir.write("blocker", "a file where the folder should be");
    PreferenceStore store(dir / "blocker/preferences.txt");
    engine::LogCapture log;
    store.setInt("a", 1);
    EXPECT_FALSE(store.flush());
    // The second failure must stay silent, or a store that saves at the end of frames would fill
    // the log with the same error.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains(dir / "blocker/preferences.txt"));
}
