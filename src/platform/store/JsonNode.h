// A JSON tree for the game's data files: objects keep their keys in the order
// they were first added, and every value is held as its text.
//
// A JsonNode is a handle: copies share the node they refer to, as references
// do. Three kinds of node exist: object, array and value; numbers and booleans
// are values holding their text ("3", "1.50", "true"), JSON null is a value
// holding the empty text.
//
// Promises:
// - Assigning to an object's existing key replaces the child in its place;
//   a new key goes last.
// - Looking up a missing key gives a placeholder: it does not exist and
//   compares equal to an absent node, but remembers where it was asked for.
//   Storing through a placeholder (set, setInt, setBool, setText, asArray)
//   creates the missing node in its parent, and along a chain of placeholders
//   the missing objects too. asInt() of a placeholder answers 0 and stores the
//   value "0" there. Other reads of a placeholder store nothing.
// - Looking up by index, or by key below an array or a value, never creates
//   anything; storing below an array or value by key throws std::logic_error.
// - Reading never throws: a read that does not fit the node answers 0, false,
//   the empty text or an absent node.
// A node must not be stored below itself.
//
// The tree has its own reader (JsonParser.cpp) because it keeps each value as
// the text it was written with and reads files from outside (pack files, the
// atlas sprite index) straight into the tree in one pass under a depth limit;
// nlohmann-json writes the tree (toJsonText) and reads the packaged files the
// engine turns into its own structures: atlas sheets (Media.cpp), animation
// clips (AnimationClip.cpp) and push messages (PushService.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Text that is not JSON; the message says where.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonNode {
public:
    enum class Type { Missing, Object, Array, Value };

    // Absent: no node, and nowhere to create one.
    JsonNode() = default;
    static JsonNode makeObject();
    static JsonNode makeArray();
    static JsonNode makeValue(std::string text);

    // Parses JSON text (a leading byte-order mark is allowed; a NUL byte after
    // the value ends the text). Numbers keep the text they were written with,
    // except "-0", which is "0"; a number beyond a double's range is refused.
    // Repeated keys replace the earlier child in its place. Throws JsonError.
    static JsonNode parse(std::string_view text);
    // JSON text with every value written as a string and keys in order;
    // indent < 0 gives one line. An absent node writes null. Bytes that are
    // not UTF-8 are replaced by U+FFFD.
    std::string toJsonText(int indent = 2) const;

    Type type() const;
    bool exists() const { return resolve() != nullptr; }
    explicit operator bool() const { return exists(); }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    bool isValue() const { return type() == Type::Value; }
    // Missing, but knows the key and parent where it would be created.
    bool isPlaceholder() const;

    // Same node, or both missing.
    bool operator==(const JsonNode& other) const { return resolve() == other.resolve(); }

    // Children of an object or array; 0 for anything else.
    int count() const;
    bool hasKey(std::string_view key) const;
    // An object's child, or a placeholder for it.
    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JsonNode operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    // The index-th child of an array or object; absent when out of range.
    JsonNode operator[](int index) const;
    std::vector<std::string> keys() const;
    // An array's items or an object's children, in order.
    std::vector<JsonNode> children() const;
    // An object's keys with their children, in order.
    std::vector<std::pair<std::string, JsonNode>> members() const;

    // Stores `child` under `key`, replacing in place an existing child.
    void set(std::string_view key, const JsonNode& child) const;
    // Appends to an array; throws std::logic_error for anything else.
    void append(const JsonNode& child) const;
    // This node when it is an array; a new empty array stored here when it is
    // a placeholder; absent otherwise.
    JsonNode asArray() const;
    // Likewise for an object.
    JsonNode asObject() const;

    // A value's text; the empty text for an object or array; nothing at all
    // (not the empty text) for a missing node.
    std::optional<std::string> text() const;
    // A value's text; the empty text for anything else.
    std::string textOrEmpty() const;
    // The text as an exact 32-bit decimal integer ("-12", "0"); 0 when it is
    // anything else (" 3", "+3", "3.0", out of range). A placeholder stores "0".
    std::int32_t asInt() const;
    // The lenient integer of data files: surrounding white space and a leading
    // '+' or '-' are accepted (" +7 " is 7); 0 for anything else. Stores nothing.
    std::int32_t asLenientInt() const;
    // "true" or "false" in any letter case; any other non-empty text is true,
    // the empty text (and a missing node) false.
    bool asBool() const;

    // Store a value here: a value node changes its text; a placeholder, or an
    // object or array reached by key, is replaced in its parent by a value.
    void setText(std::string text) const;
    void setInt(std::int32_t value) const;
    void setBool(bool value) const;

    // The reading rules on plain text, for code that holds only a text.
    static std::optional<std::int32_t> parseInt(std::string_view text);
    static std::optional<std::int32_t> parseLenientInt(std::string_view text);
    static bool textAsBool(std::string_view text);

private:
    struct Data;
    struct Members;
    class Parser;
    explicit JsonNode(std::shared_ptr<Data> node) : node_(std::move(node)) {}
    // A handle found under `parent` by `key`, holding `node` when it exists.
    JsonNode(std::shared_ptr<Data> node, const JsonNode& parent, std::string key);

    bool hasPlace() const { return parent_ || parentHandle_; }
    const std::shared_ptr<Data>& resolve() const;
    // The members of this object, created here first when it is a placeholder.
    Members* materialiseObject() const;
    // The members of the object this handle was looked up in.
    Members* parentMembers() const;
    void store(const std::shared_ptr<Data>& node) const;
    // A value's text, the empty text for anything else; valid while the node is.
    std::string_view valueText() const;

    // Cached node; a placeholder re-resolves through its place until it exists.
    mutable std::shared_ptr<Data> node_;
    // Where a handle from a key lookup was found, to create or replace its
    // node there: the parent's node when the parent handle had one (it never
    // changes then), else a copy of the parent handle, which may still find
    // or create its own node later.
    std::shared_ptr<Data> parent_;
    std::shared_ptr<const JsonNode> parentHandle_;
    std::string key_;
};

}  // namespace engine
