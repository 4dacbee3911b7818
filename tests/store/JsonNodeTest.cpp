/*
 * Builds JsonNode trees with makeObject, makeArray and makeValue or reads them with parse, then
 * checks them through the typed readers, keys and toJsonText. A node acts as a handle on shared
 * storage, so a change made through one copy shows in the others. Looking up a missing key gives a
 * placeholder that remembers its place, and storing through it creates the path. Statement order
 * matters in many tests, because a read such as asInt can itself store something.
 */
#include "platform/store/JsonNode.h"

#include <gtest/gtest.h>

using engine::JsonError;
using engine::JsonNode;

namespace {

std::vector<std::string> keysOf(const JsonNode& node) { return node.keys(); }

}  // namespace

TEST(StoreJsonNode, PlaceholdersCreateTheChainOnlyWhenStoredThrough) {
    JsonNode root = JsonNode::makeObject();
    JsonNode leaf = root["playerdata"]["reviewGiven"];
    EXPECT_FALSE(leaf.exists());
    EXPECT_TRUE(leaf.isPlaceholder());
    // Two nodes that do not exist compare equal, even though this one remembers a path and the
    // other has none.
    EXPECT_EQ(leaf, JsonNode());
    EXPECT_EQ(leaf.text(), std::nullopt);
    EXPECT_FALSE(leaf.asBool());
    EXPECT_EQ(leaf.asLenientInt(), 0);
    EXPECT_EQ(root.count(), 0);  // reading stored nothing

    // Storing at the leaf must also create "playerdata", the missing level above it. The boolean
    // is kept as the text "false".
    leaf.setBool(false);
    EXPECT_TRUE(root["playerdata"].isObject());
    EXPECT_EQ(root["playerdata"]["reviewGiven"].text(), "false");
    EXPECT_TRUE(leaf.exists());

    // A copy of a placeholder sees what was stored through another copy.
    JsonNode a = root["playerdata"]["levelsplayed"];
    JsonNode b = a;
    b.setInt(4);
    EXPECT_EQ(a.asInt(), 4);
}

// asInt on a placeholder writes "0" into the tree and creates the levels above it. asLenientInt
// does not: the test above calls it on a placeholder and the root still counts 0.
TEST(StoreJsonNode, AsIntOfAPlaceholderStoresZero) {
    JsonNode entry = JsonNode::makeObject();
    EXPECT_EQ(entry["id"].asInt(), 0);
    EXPECT_EQ(entry["id"].text(), "0");
    EXPECT_EQ(entry["a"]["b"].asInt(), 0);
    // An indent of -1 gives one line without spaces. The stored zeros come out as strings, in the
    // order in which the reads created them.
    EXPECT_EQ(entry.toJsonText(-1), R"({"id":"0","a":{"b":"0"}})");

    // A plain value cannot hold children, so the placeholder below it has no object to create
    // itself in. The read must neither throw nor turn the value into an object.
    JsonNode value = JsonNode::makeValue("x");
    EXPECT_EQ(value["k"].asInt(), 0);  // nowhere to store: still just 0
    EXPECT_TRUE(value.isValue());
}

TEST(StoreJsonNode, AsArrayOfAPlaceholderCreatesAnEmptyArray) {
    JsonNode root = JsonNode::makeObject();
    root["playerdata"]["LastShareDate"].setText("");
    // The returned node is the stored array and not a detached one, so the append further down is
    // visible through a fresh lookup from the root.
    JsonNode packs = root["playerdata"]["levelpacks"].asArray();
    EXPECT_TRUE(packs.isArray());
    EXPECT_EQ(packs.count(), 0);
    EXPECT_EQ(keysOf(root["playerdata"]), (std::vector<std::string>{"LastShareDate", "levelpacks"}));
    packs.append(JsonNode::makeValue("1"));
    EXPECT_EQ(root["playerdata"]["levelpacks"][0].text(), "1");

    // An empty text is still a stored value. asArray creates arrays only for placeholders, so here
    // it yields a node that does not exist.
    EXPECT_FALSE(root["playerdata"]["LastShareDate"].asArray().exists());  // not an array
}

TEST(StoreJsonNode, AssigningAnExistingKeyReplacesInPlace) {
    JsonNode object = JsonNode::makeObject();
    for (const char* key : {"reviewGiven", "levelsplayed", "LastShareDate", "levelpacks"}) object[key].setText(key);
    object.set("levelsplayed", JsonNode::makeArray());
    object["reviewGiven"].setInt(7);
    // Only a key not seen before goes to the end. The two replacements above keep positions 1 and
    // 0, whatever kind of node they put there.
    object.set("new", JsonNode::makeValue("last"));
    EXPECT_EQ(keysOf(object),
              (std::vector<std::string>{"reviewGiven", "levelsplayed", "LastShareDate", "levelpacks", "new"}));
    EXPECT_TRUE(object["levelsplayed"].isArray());

    // A container reached by key is replaced by a value where it stood.
    JsonNode handle = object["levelsplayed"];
    // The array is swapped for a value in its parent, and the handle follows the swap: it reads 3
    // afterwards instead of still pointing at the old array.
    handle.setInt(3);
    EXPECT_EQ(object[1].text(), "3");
    EXPECT_EQ(handle.asInt(), 3);

    // Large objects look keys up through an index; the order rule holds there too.
    JsonNode big = JsonNode::makeObject();
    // Keys "0" to "39" are added in rising order, so key and position agree. Rewriting "5" must
    // leave the count at 40 and the new text at position 5.
    for (int i = 0; i < 40; ++i) big[std::to_string(i)].setInt(i);
    big["5"].setText("five");
    EXPECT_EQ(big.count(), 40);
    EXPECT_EQ(big[5].text(), "five");
    EXPECT_EQ(big["39"].asInt(), 39);
}

TEST(StoreJsonNode, StoringWhereNoObjectCanBeThrows) {
    JsonNode array = JsonNode::makeArray();
    EXPECT_THROW(array["k"].setInt(1), std::logic_error);
    EXPECT_THROW(JsonNode::makeValue("v").set("k", JsonNode::makeObject()), std::logic_error);
    EXPECT_THROW(JsonNode().set("k", JsonNode::makeObject()), std::logic_error);
    // A node that does not exist is refused as the thing to store, even when the target is a
    // proper object.
    EXPECT_THROW(JsonNode::makeObject().set("k", JsonNode()), std::logic_error);
    EXPECT_THROW(JsonNode::makeObject().setInt(1), std::logic_error);  // a root has no parent
    EXPECT_EQ(array.count(), 0);
}

TEST(StoreJsonNode, IntegerRules) {
    struct Case {
        const char* text;
        std::int32_t exact;    // asInt: the progress file's rule
        std::int32_t lenient;  // asLenientInt: the pack files' rule
    };
    // Both rules accept a minus sign and leading zeros. Only the lenient one also accepts a plus
    // sign and surrounding white space. Out of range gives 0 rather than the nearest limit:
    // 2147483648 is one above the largest 32-bit value and reads as 0.
    const Case cases[] = {
        {"0", 0, 0},
        {"12", 12, 12},
        {"-3", -3, -3},
        {"03", 3, 3},
        {"+3", 0, 3},
        {" 7 ", 0, 7},
        {"\t-7\n", 0, -7},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", INT32_MIN, INT32_MIN},
        {"2147483648", 0, 0},
        {"3.0", 0, 0},
        {"seven", 0, 0},
        {"", 0, 0},
        {"+", 0, 0},
        {"+-3", 0, 0},
        {"- 3", 0, 0},
        {"3 3", 0, 0},
    };
    for (const Case& c : cases) {
        JsonNode value = JsonNode::makeValue(c.text);
        EXPECT_EQ(value.asInt(), c.exact) << '"' << c.text << '"';
        EXPECT_EQ(value.asLenientInt(), c.lenient) << '"' << c.text << '"';
    }
    EXPECT_EQ(JsonNode::makeObject().asInt(), 0);
    EXPECT_EQ(JsonNode::makeArray().asLenientInt(), 0);
}

TEST(StoreJsonNode, BooleanRule) {
    struct Case {
        const char* text;
        bool value;
    };
    // Only the empty text and "false" in any letter case are false. Nothing is trimmed and numbers
    // have no meaning here, so " false" and "0" are both true.
    const Case cases[] = {{"true", true}, {"TRUE", true}, {"false", false}, {"FaLsE", false},
                          {"", false},    {"0", true},    {"no", true},     {" false", true}};
    for (const Case& c : cases) EXPECT_EQ(JsonNode::makeValue(c.text).asBool(), c.value) << '"' << c.text << '"';
}

TEST(StoreJsonNode, TextOfEachKindOfNode) {
    JsonNode root = JsonNode::parse(R"({"v": "x", "o": {}, "a": []})");
    EXPECT_EQ(root["v"].text(), "x");
    // A container has a text, the empty one, while a missing node has none. textOrEmpty removes
    // that difference, so callers that must tell them apart need text.
    EXPECT_EQ(root["o"].text(), "");
    EXPECT_EQ(root["a"].text(), "");
    EXPECT_EQ(root["missing"].text(), std::nullopt);
    EXPECT_EQ(root["missing"].textOrEmpty(), "");
    EXPECT_EQ(root["o"].textOrEmpty(), "");
}

TEST(StoreJsonNode, ParseKeepsOrderAndValueTexts) {
    // The leading three bytes are a UTF-8 byte order mark, which is skipped. The repeated "z"
    // takes the later value 2 but keeps its first position. Numbers keep their spelling, so 1.50
    // does not become 1.5, and null becomes an empty text.
    JsonNode root = JsonNode::parse(
        "\xEF\xBB\xBF{\"z\": 1, \"a\": [1.50, -0.0, 1e2, true, false, null, \"s\"], \"z\": 2,"
        " \"big\": 123456789012345678901234567890}");
    EXPECT_EQ(keysOf(root), (std::vector<std::string>{"z", "a", "big"}));
    EXPECT_EQ(root["z"].text(), "2");
    std::vector<std::string> texts;
    for (const JsonNode& item : root["a"].children()) texts.push_back(item.textOrEmpty());
    EXPECT_EQ(texts, (std::vector<std::string>{"1.50", "-0.0", "1e2", "true", "false", "", "s"}));
    EXPECT_EQ(root["big"].text(), "123456789012345678901234567890");
    EXPECT_EQ(root["a"][6].text(), "s");
    // The array has seven items, so 6 is the last index. Reading past either end gives a node that
    // does not exist instead of throwing.
    EXPECT_FALSE(root["a"][7].exists());
    EXPECT_FALSE(root["a"][-1].exists());
    EXPECT_EQ(root[1], root["a"]);
}

TEST(StoreJsonNode, MalformedTextThrows) {
    for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "{} extra", "nul"})
        EXPECT_THROW(JsonNode::parse(text), JsonError) << text;
    // The brackets balance, so nesting depth is the only reason to refuse this text. The limit
    // lies somewhere from 100 levels, which must pass, to below 600.
    std::string deep(600, '[');
    EXPECT_THROW(JsonNode::parse(deep + std::string(600, ']')), JsonError);
    EXPECT_NO_THROW(JsonNode::parse(std::string(100, '[') + std::string(100, ']')));
}

TEST(StoreJsonNode, WriterGivesEveryValueAsAStringInOrder) {
    JsonNode root = JsonNode::parse(R"({"b": 1, "a": [true, "x\"y", {}], "c": "ü"})");
    EXPECT_EQ(root.toJsonText(-1), R"({"b":"1","a":["true","x\"y",{}],"c":"ü"})");
    EXPECT_EQ(root.toJsonText(2),
              "{\n  \"b\": \"1\",\n  \"a\": [\n    \"true\",\n    \"x\\\"y\",\n"
              "    {}\n  ],\n  \"c\": \"ü\"\n}");
    // The byte FF can never occur in UTF-8, so it is written as the replacement character U+FFFD,
    // whose encoding is EF BF BD. The output thus stays valid text.
    EXPECT_EQ(JsonNode::makeValue("\xff").toJsonText(), "\"\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonNode().toJsonText(), "null");
}

TEST(StoreJsonNode, ParseDecodesStrings) {
    struct Case {
        const char* json;
        std::string text;
    };
    // The pair d83d, de00 must join into the single character U+1F600, four bytes in UTF-8, not
    // two characters of three bytes. The last expected text needs its explicit length 3, because a
    // string built from the bare literal would end at the zero byte.
    const Case cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u00e9\u4E2D")", "\xC3\xA9\xE4\xB8\xAD"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {"\"caf\xC3\xA9 \xF0\x9F\x98\x80 \x7F\"", "caf\xC3\xA9 \xF0\x9F\x98\x80 \x7F"},
        {R"("a\u0000b")", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonNode::parse(c.json).text(), c.text) << c.json;
}

TEST(StoreJsonNode, ParseKeepsNumberTextsWithinADouble) {
    struct Case {
        std::string json;
        std::string text;
    };
    // Spellings survive except for the integer -0, which becomes 0. Values too small for a double
    // are accepted. The size of the whole number counts, not its parts: a 1 with 300 zeros and
    // e-10 is 1e290, which fits.
    const Case cases[] = {
        {"-0", "0"},
        {"-0.0", "-0.0"},
        {"1E+2", "1E+2"},
        {"-12", "-12"},
        {"18446744073709551616", "18446744073709551616"},
        {"-9223372036854775809", "-9223372036854775809"},
        {"1e-400", "1e-400"},
        {"0.0e999", "0.0e999"},
        {"1" + std::string(300, '0') + "e-10", "1" + std::string(300, '0') + "e-10"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonNode::parse(c.json).text(), c.text) << c.json;
    // The last entry looks small, but 300 zeros and a 1 after the point make 1e-301, and times
    // 1e700 that is 1e399, beyond the double limit of about 1.8e308.
    const std::string tooLarge[] = {"1e400", "-1e400", "1" + std::string(400, '0'),
                                    "0." + std::string(300, '0') + "1e700"};
    for (const std::string& json : tooLarge) EXPECT_THROW(JsonNode::parse(json), JsonError) << json;
}

TEST(StoreJsonNode, ParseRefusesWhatIsNotJson) {
    // Besides broken grammar, the list covers surrogates without a partner, raw control bytes in
    // strings, and bytes that are not UTF-8: overlong forms (C0 80, E0 9F BF), an encoded
    // surrogate (ED A0 80), a code point above U+10FFFF (F4 90 80 80) and a cut sequence (C3). The
    // final text starts with an incomplete byte order mark.
    for (const char* text : {"[1,]",
                             "{\"a\": 1,}",
                             "{\"a\" 1}",
                             "{1: 2}",
                             "[1 2]",
                             "[01]",
                             "[1.]",
                             "[.5]",
                             "[-]",
                             "[1e]",
                             "[+1]",
                             "['a']",
                             "tru",
                             "nulls",
                             "\v[]",
                             "\"\\x\"",
                             "\"\\u12\"",
                             "\"\\ud800\"",
                             "\"\\ud800\\u0041\"",
                             "\"\\udc00\"",
                             "\"a\x01\"",
                             "\"\xC0\x80\"",
                             "\"\xED\xA0\x80\"",
                             "\"\xF4\x90\x80\x80\"",
                             "\"\xE0\x9F\xBF\"",
                             "\"\xC3\"",
                             "\"abc",
                             "\xEF\xBB[]"})
        EXPECT_THROW(JsonNode::parse(text), JsonError) << text;

    try {
        JsonNode::parse("{\n  \"a\": tru\n}");
        // Without this line a parse that wrongly succeeded would skip the handler and the test
        // would pass.
        ADD_FAILURE() << "parsed";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
}

TEST(StoreJsonNode, ANulByteAfterTheValueEndsTheText) {
    // The explicit lengths carry the zero byte into the view. Here the value is complete before
    // it, so the brace behind it is ignored. In the next two texts the zero byte arrives inside an
    // open array and an open string, which is an error.
    EXPECT_EQ(JsonNode::parse(std::string_view("[1] \0{", 6))[0].text(), "1");
    EXPECT_THROW(JsonNode::parse(std::string_view("[1,\0]", 5)), JsonError);
    EXPECT_THROW(JsonNode::parse(std::string_view("\"a\0\"", 4)), JsonError);
}

TEST(StoreJsonNode, ParsedValuesAreNodesOfTheirOwn) {
    JsonNode kept;
    JsonNode other = JsonNode::makeObject();
    {
        JsonNode root = JsonNode::parse(R"({"a": ["x", "x", {}], "b": 1})");
        // Equality asks whether two handles mean the same node, not whether their contents match,
        // so two separate "x" items differ.
        EXPECT_FALSE(root["a"][0] == root["a"][1]);
        root["a"][0].setText("changed");
        EXPECT_EQ(root["a"][1].text(), "x");
        kept = root["a"][1];
        // set stores the node itself, not a copy. The later change through root["b"] therefore
        // shows under other["k"], even after root is gone.
        other.set("k", root["b"]);
        root["b"].setText("2");
    }
    // They outlive the tree they were read in, and stay shared where stored.
    EXPECT_EQ(kept.text(), "x");
    EXPECT_EQ(other["k"].text(), "2");
}

TEST(StoreJsonNode, ALookupBelowAPlaceholderFindsWhatIsCreatedLater) {
    JsonNode root = JsonNode::makeObject();
    // At this point not even "a" exists. The leaf finds its node by path when used, so asInt
    // returns the stored 5 and does not overwrite it with 0.
    JsonNode leaf = root["a"]["b"];
    root["a"]["b"].setInt(5);
    EXPECT_EQ(leaf.asInt(), 5);
    EXPECT_EQ(leaf, root["a"]["b"]);
}
