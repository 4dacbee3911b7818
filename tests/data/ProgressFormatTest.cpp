/*
 * Checks the byte form of the progress tree in both directions, its bzip2 wrapping and the file on
 * disk. The path runs from a JsonNode tree through serializeProgress to raw bytes and through
 * compressProgress to the file's content, and back again. Expected bytes are put together by hand
 * from small helpers, since a round trip alone would miss a mistake that writer and reader share.
 * Refusals are compared by their message, so a changed wording fails here too.
 */
#include "data/ProgressFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "store/TempDir.h"

using engine::JsonNode;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The left side is taken by value, so chains of temporaries work and a named operand keeps its
// bytes.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Bare characters without a length, which lets a case put a wrong length in front by hand.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A key or text string: one length byte, then the bytes.
Bytes str(const std::string& s) { return Bytes{static_cast<std::uint8_t>(s.size())} + text(s); }

// The tree of a first run after one save with the single pack EASY (id 1, 3 unlocked).
JsonNode firstRunTree() {
    // Children are written in the order they are added here, so swapping two of these lines
    // changes the expected bytes.
    JsonNode root = JsonNode::makeObject();
    root["playerdata"]["reviewGiven"].setBool(false);
    root["playerdata"]["levelsplayed"].setInt(0);
    root["playerdata"]["LastShareDate"].setText("");
    JsonNode packs = JsonNode::makeArray();
    JsonNode entry = JsonNode::makeObject();
    entry["no_levelsUnlocked"].setInt(3);
    entry["name"].setText("EASY");
    entry["id"].setInt(1);
    packs.append(entry);
    root["playerdata"].set("levelpacks", packs);
    return root;
}

// Turns the refusal into a text that can be compared. Only ProgressFormatError is caught: an
// exception of another type escapes and fails the test.
std::string deserializeError(const Bytes& bytes) {
    try {
        deserializeProgress(bytes);
    } catch (const ProgressFormatError& e) {
        return e.what();
    }
    return "(no error)";
}

// Makes a mismatch readable as two listings instead of a long row of numbers.
std::string hex(const Bytes& bytes) {
    std::string out;
    // Two digits, a space and the closing zero fill the four bytes exactly.
    char buffer[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x ", b);
        out += buffer;
    }
    return out;
}

}  // namespace

TEST(DataProgressFormat, FirstRunTreeGivesTheKnown132Bytes) {
    const Bytes expected = Bytes{2, 1, 0, 0, 0} + str("playerdata") +         //
                           Bytes{2, 4, 0, 0, 0} +                             //
                           str("reviewGiven") + Bytes{6, 0} +                 //
                           str("levelsplayed") + Bytes{4, 0, 0, 0, 0} +       //
                           str("LastShareDate") + Bytes{3, 0} +               //
                           str("levelpacks") + Bytes{1, 1, 0, 0, 0} +         //
                           Bytes{2, 3, 0, 0, 0} +                             //
                           str("no_levelsUnlocked") + Bytes{4, 3, 0, 0, 0} +  //
                           str("name") + Bytes{3, 4} + text("EASY") +         //
                           str("id") + Bytes{4, 1, 0, 0, 0};
    ASSERT_EQ(expected.size(), 132u);
    // Byte 5 is the length of "playerdata", 10. Its characters end at byte 15, so byte 16 is the
    // inner object's tag. Byte 90 is the length of "no_levelsUnlocked", 17.
    ASSERT_EQ(expected[5], 0x0a);  // spot checks against the hex listing
    ASSERT_EQ(expected[16], 0x02);
    ASSERT_EQ(expected[90], 0x11);

    Bytes raw = serializeProgress(firstRunTree());
    EXPECT_EQ(hex(raw), hex(expected));

    Bytes file = compressProgress(raw);
    // The bzip2 signature followed by the block size digit, 9 being the largest.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "BZh9");
    EXPECT_EQ(decompressProgress(file), expected);
    JsonNode back = decodeProgressFile(file);
    EXPECT_EQ(back.toJsonText(-1), firstRunTree().toJsonText(-1));
    EXPECT_EQ(back["playerdata"]["levelpacks"][0]["no_levelsUnlocked"].asInt(), 3);
}

TEST(DataProgressFormat, WriterPicksTheFirstFormThatGivesTheTextBack) {
    struct Case {
        const char* text;
        std::uint8_t tag;
    };
    // A number form is used only if its value prints back as the same text, with integer before
    // float before double. "-0" would lose its sign as an integer, so it becomes a float.
    // "3000000001" is too large for an integer and too exact for a float, so it becomes a double.
    // "1.50" would come back as "1.5", so it stays a text.
    const Case cases[] = {
        {"0", 4},      {"12", 4},         {"-3", 4},         {"-2147483648", 4}, {"+3", 3},   {"03", 3},
        {" 3", 3},     {"3 ", 3},         {"2147483648", 7}, {"-0", 7},          {"1.5", 7},  {"0.3", 7},
        {"1e+20", 7},  {"inf", 7},        {"nan", 7},        {"1.50", 3},        {"1e20", 3}, {"0.123456789", 5},
        {"1e+300", 5}, {"3000000001", 5}, {"true", 6},       {"false", 6},       {"True", 3}, {"FALSE", 3},
        {"", 3},       {"EASY", 3},       {"2024-05-01", 3}, {"Grüße", 3},
    };
    for (const Case& c : cases) {
        Bytes raw = serializeProgress(JsonNode::makeValue(c.text));
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(raw[0], c.tag) << '"' << c.text << '"';
        // Whatever the form, the text reads back exactly.
        EXPECT_EQ(deserializeProgress(raw).text(), c.text) << '"' << c.text << '"';
    }
}

TEST(DataProgressFormat, ReaderGivesEachTagItsDefaultText) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* text;
    };
    // Numbers are stored low byte first: fe ff ff ff is -2, and 00 00 c0 3f is the float 1.5. The
    // double nearest to 0.1 has to print as "0.1", without the digits of its rounding error.
    const Case cases[] = {
        {"text", Bytes{3, 3} + text("abc"), "abc"},
        {"integer", {4, 0xfe, 0xff, 0xff, 0xff}, "-2"},
        {"double 0.1", {5, 0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f}, "0.1"},
        {"float 1.5", {7, 0x00, 0x00, 0xc0, 0x3f}, "1.5"},
        {"false", {6, 0}, "false"},
        {"any non-zero byte is true", {6, 2}, "true"},
        {"bytes after the tree are ignored", {6, 1, 0xde, 0xad, 8}, "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(deserializeProgress(c.bytes).text(), c.text) << c.what;

    // A length of 200 takes two base-128 bytes: 0xc8 0x01.
    std::string long200(200, 'x');
    // 200 is 72 + 1 * 128: the low seven bits go first with the high bit set to announce another
    // byte, 0x48 + 0x80 = 0xc8, and then comes 1.
    Bytes raw = serializeProgress(JsonNode::makeValue(long200));
    EXPECT_EQ((Bytes(raw.begin(), raw.begin() + 3)), (Bytes{3, 0xc8, 0x01}));
    EXPECT_EQ(deserializeProgress(raw).text(), long200);
}

TEST(DataProgressFormat, ContainersNegativeCountsAndRepeatedKeys) {
    // The count is signed, so four ff bytes mean -1, which gives an empty list. The 6, 1 behind it
    // is then left over and not read as a child.
    JsonNode emptyArray = deserializeProgress(Bytes{1, 0xff, 0xff, 0xff, 0xff, 6, 1});
    EXPECT_TRUE(emptyArray.isArray());
    EXPECT_EQ(emptyArray.count(), 0);
    // The lowest 32-bit integer, another negative count that must give an empty container.
    JsonNode emptyObject = deserializeProgress(Bytes{2, 0x00, 0x00, 0x00, 0x80});
    EXPECT_TRUE(emptyObject.isObject());
    EXPECT_EQ(emptyObject.count(), 0);

    // A repeated key replaces the earlier child where it stood.
    JsonNode repeated = deserializeProgress(Bytes{2, 3, 0, 0, 0} + str("a") + Bytes{4, 1, 0, 0, 0} + str("b") +
                                            Bytes{6, 1} + str("a") + Bytes{3, 0});
    // The count of 3 covers the repeated key, yet two children remain: the later "a" wins but
    // stays in front of "b".
    EXPECT_EQ(repeated.toJsonText(-1), R"({"a":"","b":"true"})");

    // Counts written as text values read back as the same integers.
    JsonNode asText = deserializeProgress(Bytes{2, 1, 0, 0, 0} + str("no_levelsUnlocked") + Bytes{3, 1} + text("3"));
    EXPECT_EQ(asText["no_levelsUnlocked"].asInt(), 3);
}

TEST(DataProgressFormat, DamagedDataIsRefusedWithAClearMessage) {
    Bytes deep65, deep64;
    // 64 nested lists with a value inside make 65 levels, one too many; 63 lists and the value
    // make 64, the deepest tree accepted.
    for (int i = 0; i < 64; ++i) deep65 = deep65 + Bytes{1, 1, 0, 0, 0};
    for (int i = 0; i < 63; ++i) deep64 = deep64 + Bytes{1, 1, 0, 0, 0};
    deep65 = deep65 + Bytes{6, 1};
    deep64 = deep64 + Bytes{6, 1};
    EXPECT_TRUE(deserializeProgress(deep64).isArray());

    const std::string prefix = "Error deserializing JSON. ";
    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    // A count is held against the bytes left before the children are read, so a huge one is
    // refused at once. A count of 2 with two bytes left passes that check, but the first child
    // uses both bytes and the second finds none. Five length bytes can hold 4294967295, which is
    // refused for its value, while a sixth byte is refused for the length's form.
    const Case cases[] = {
        {"unknown tag", {8}, prefix + "Unknown tag: 8"},
        {"unknown tag 0", {0}, prefix + "Unknown tag: 0"},
        {"unknown tag inside an object", Bytes{2, 1, 0, 0, 0} + str("a") + Bytes{200}, prefix + "Unknown tag: 200"},
        {"no bytes at all", {}, prefix + "The data ends in the middle of a node"},
        {"integer cut short", {4, 1, 2}, prefix + "The data ends in the middle of a node"},
        {"fewer children than counted", {1, 2, 0, 0, 0, 6, 0}, prefix + "The data ends in the middle of a node"},
        {"object key without child", Bytes{2, 1, 0, 0, 0} + str("a"), prefix + "The data ends in the middle of a node"},
        {"count larger than the bytes left",
         {1, 0xff, 0xff, 0xff, 0x7f, 6, 0},
         prefix + "Count 2147483647 is larger than the 2 bytes left"},
        {"string longer than the bytes left", Bytes{3, 5} + text("ab"),
         prefix + "String length 5 is larger than the 2 bytes left"},
        {"string length of six bytes",
         {3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         prefix + "String length longer than five bytes"},
        {"string length beyond 2^31 - 1",
         {3, 0xff, 0xff, 0xff, 0xff, 0x0f},
         prefix + "String length 4294967295 is out of range"},
        {"nesting deeper than 64", deep65, prefix + "Nodes nested deeper than 64 levels"},
    };
    for (const Case& c : cases) EXPECT_EQ(deserializeError(c.bytes), c.message) << c.what;
}

TEST(DataProgressFormat, WriterRefusesWhatTheReaderWouldRefuse) {
    JsonNode root = JsonNode::makeArray();
    // Nodes share their content when copied, so what is appended to inner grows the tree under
    // root. The loop adds 63 lists to the first, which makes the 64 levels still allowed.
    JsonNode inner = root;
    for (int depth = 1; depth < 64; ++depth) {
        JsonNode next = JsonNode::makeArray();
        inner.append(next);
        inner = next;
    }
    EXPECT_NO_THROW(serializeProgress(root));
    inner.append(JsonNode::makeValue("one too deep"));
    EXPECT_THROW(serializeProgress(root), ProgressFormatError);
    // An empty node has no form in the file, so it is refused instead of being written as an empty
    // text.
    EXPECT_THROW(serializeProgress(JsonNode()), ProgressFormatError);
}

TEST(DataProgressFormat, CompressedStreamRules) {
    Bytes file = encodeProgressFile(firstRunTree());
    std::string expected = firstRunTree().toJsonText(-1);

    // Decoding stops where the first stream ends, so neither the loose text nor the second
    // complete stream is read.
    Bytes withTrailing = file + text("trailing bytes") + file;
    EXPECT_EQ(decodeProgressFile(withTrailing).toJsonText(-1), expected);

    auto decodeError = [](const Bytes& bytes) -> std::string {
        try {
            decodeProgressFile(bytes);
        } catch (const ProgressFormatError& e) {
            return e.what();
        }
        return "(no error)";
    };
    // A bzip2 stream closes with an end marker and a checksum, so one that lacks its last ten
    // bytes can never be complete.
    EXPECT_EQ(decodeError(Bytes(file.begin(), file.end() - 10)), "The progress file's bzip2 stream ends early");
    EXPECT_EQ(decodeError(text("not compressed at all")), "The progress file is not a bzip2 stream");
    // No bytes at all count as a stream that stops too soon, since there is nothing yet that
    // contradicts the signature.
    EXPECT_EQ(decodeError({}), "The progress file's bzip2 stream ends early");
    Bytes flipped = file;
    flipped[flipped.size() / 2] ^= 0x55;
    // Which check notices the flipped bits depends on where they fall, so only the refusal is
    // tested and not its message.
    EXPECT_NE(decodeError(flipped), "(no error)");

    // A well-formed stream around a damaged tree reports the tree's fault.
    EXPECT_EQ(decodeError(compressProgress(Bytes{8})), "Error deserializing JSON. Unknown tag: 8");
}

TEST(DataProgressFormat, FilesOnDisk) {
    TempDir dir;
    std::string path = dir / "player.dat";
    // At this level a missing file is an error; treating it as a new player is left to PlayerData.
    EXPECT_THROW(readProgressFile(path), ProgressFormatError);
    ASSERT_TRUE(writeProgressFile(path, firstRunTree()));
    EXPECT_EQ(readProgressFile(path).toJsonText(-1), firstRunTree().toJsonText(-1));
    std::string error;
    // The write does not create missing directories. It reports failure by its result and fills
    // the text passed in, without throwing.
    EXPECT_FALSE(writeProgressFile(dir / "missing/player.dat", firstRunTree(), &error));
    EXPECT_FALSE(error.empty());
}
