/*
 * Reads and edits a JSON tree through light handles that share the nodes they point to. A handle
 * found by key also knows its place, a parent and a key, so it can stand for something not there
 * yet. Reading goes through resolve, which looks the place up; storing goes through parentMembers
 * and materialiseObject, which create missing parent objects first. Scalars are kept as text and
 * parsed on demand. For output, toOrdered copies the tree into a library value that toJsonText
 * prints.
 */
#include "platform/store/JsonNode.h"

#include "platform/core/Ascii.h"
#include "platform/store/JsonNodeData.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <variant>

namespace engine {

namespace {

const char* typeName(JsonNode::Type type) {
    switch (type) {
        case JsonNode::Type::Object:
            return "an object";
        case JsonNode::Type::Array:
            return "an array";
        case JsonNode::Type::Value:
            return "a value";
        case JsonNode::Type::Missing:
            break;
    }
    return "a missing node";
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The whole text must be one number: "12a" stops early and "2147483648" does not fit, so both give
// nothing.
std::optional<std::int32_t> parseDecimal(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// A parent with a node is held through that node; one without is copied as a handle, so its own
// place survives and a chain such as root["a"]["b"] can be created later from the top down.
JsonNode::JsonNode(std::shared_ptr<Data> node, const JsonNode& parent, std::string key)
    : node_(std::move(node)), key_(std::move(key)) {
    if (parent.node_)
        parent_ = parent.node_;
    else
        parentHandle_ = std::make_shared<const JsonNode>(parent);
}

JsonNode JsonNode::makeObject() { return JsonNode(Data::object()); }
JsonNode JsonNode::makeArray() { return JsonNode(Data::array()); }
JsonNode JsonNode::makeValue(std::string text) { return JsonNode(Data::value(std::move(text))); }

// A found node is cached and kept even if the key is later given another one; a miss is not
// cached, so a node created meanwhile is found on the next call.
const std::shared_ptr<JsonNode::Data>& JsonNode::resolve() const {
    if (node_ || !hasPlace()) return node_;
    const std::shared_ptr<Data>& parent = parent_ ? parent_ : parentHandle_->resolve();
    if (Members* members = parent ? parent->members() : nullptr)
        if (std::shared_ptr<Data>* child = members->find(key_)) node_ = *child;
    return node_;
}

// Finds this object or creates it, parents first: parentMembers may recurse upwards, and if it
// throws, node_ is still empty.
JsonNode::Members* JsonNode::materialiseObject() const {
    if (const std::shared_ptr<Data>& node = resolve()) {
        if (Members* members = node->members()) return members;
        throw std::logic_error(std::string("JSON: cannot store a key in ") + typeName(node->type()));
    }
    if (!hasPlace()) throw std::logic_error("JSON: an absent node has no parent to be created in");
    std::shared_ptr<Data> created = Data::object();
    parentMembers()->put(key_, created);
    node_ = std::move(created);
    return node_->members();
}

JsonNode::Members* JsonNode::parentMembers() const {
    if (parentHandle_) return parentHandle_->materialiseObject();
    if (Members* members = parent_->members()) return members;
    throw std::logic_error(std::string("JSON: cannot store a key in ") + typeName(parent_->type()));
}

// The handle is bound only after the parent took the node, so a throw leaves it as it was.
void JsonNode::store(const std::shared_ptr<Data>& node) const {
    if (!hasPlace()) throw std::logic_error("JSON: this node has no parent to be replaced in");
    parentMembers()->put(key_, node);
    node_ = node;
}

JsonNode::Type JsonNode::type() const {
    const std::shared_ptr<Data>& node = resolve();
    return node ? node->type() : Type::Missing;
}

bool JsonNode::isPlaceholder() const { return hasPlace() && !exists(); }

int JsonNode::count() const {
    const std::shared_ptr<Data>& node = resolve();
    if (!node) return 0;
    if (Members* members = node->members()) return static_cast<int>(members->list.size());
    if (Data::Items* items = node->items()) return static_cast<int>(items->size());
    return 0;
}

bool JsonNode::hasKey(std::string_view key) const {
    const std::shared_ptr<Data>& node = resolve();
    Members* members = node ? node->members() : nullptr;
    return members && members->find(key);
}

// Keying into a value or an array does not fail here: the child reads as missing, and setText on
// it throws.
JsonNode JsonNode::operator[](std::string_view key) const {
    // The place is taken before this handle resolves: a placeholder parent
    // keeps looking its node up, wherever it is later created.
    JsonNode child(nullptr, *this, std::string(key));
    const std::shared_ptr<Data>& node = resolve();
    if (Members* members = node ? node->members() : nullptr)
        if (std::shared_ptr<Data>* found = members->find(key)) child.node_ = *found;
    return child;
}

// Array items come back without a place, so a scalar item can be edited but an object item cannot
// be replaced by text. Members of an object keep their place. A bad index gives an absent handle
// whose setters throw.
JsonNode JsonNode::operator[](int index) const {
    const std::shared_ptr<Data>& node = resolve();
    if (!node || index < 0) return JsonNode();
    auto i = static_cast<std::size_t>(index);
    if (Data::Items* items = node->items(); items && i < items->size()) return JsonNode((*items)[i]);
    if (Members* members = node->members(); members && i < members->list.size()) {
        auto& [key, child] = members->list[i];
        return JsonNode(child, *this, key);
    }
    return JsonNode();
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> out;
    const std::shared_ptr<Data>& node = resolve();
    if (Members* members = node ? node->members() : nullptr)
        for (auto& member : members->list) out.push_back(member.first);
    return out;
}

std::vector<JsonNode> JsonNode::children() const {
    std::vector<JsonNode> out;
    const std::shared_ptr<Data>& node = resolve();
    if (!node) return out;
    if (Data::Items* items = node->items()) {
        out.reserve(items->size());
        for (auto& item : *items) out.push_back(JsonNode(item));
    }
    if (node->members())
        for (auto& member : members()) out.push_back(member.second);
    return out;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::members() const {
    std::vector<std::pair<std::string, JsonNode>> out;
    const std::shared_ptr<Data>& node = resolve();
    if (Members* members = node ? node->members() : nullptr)
        for (auto& [key, child] : members->list) out.emplace_back(key, JsonNode(child, *this, key));
    return out;
}

// Passes on the child's node itself, not a copy. The child is checked first, so an absent one
// throws before any parent is created.
void JsonNode::set(std::string_view key, const JsonNode& child) const {
    std::shared_ptr<Data> value = child.resolve();
    if (!value) throw std::logic_error("JSON: cannot store an absent node");
    materialiseObject()->put(std::string(key), std::move(value));
}

void JsonNode::append(const JsonNode& child) const {
    std::shared_ptr<Data> value = child.resolve();
    if (!value) throw std::logic_error("JSON: cannot store an absent node");
    JsonNode array = asArray();
    if (!array.node_) throw std::logic_error(std::string("JSON: cannot append to ") + typeName(type()));
    array.node_->items()->push_back(std::move(value));
}

// Only a placeholder becomes an array; an existing node of another type yields an absent handle
// instead of being overwritten, and so does a failed store.
JsonNode JsonNode::asArray() const {
    if (const std::shared_ptr<Data>& node = resolve()) return node->items() ? *this : JsonNode();
    if (!hasPlace()) return JsonNode();
    try {
        store(Data::array());
    } catch (const std::logic_error&) {
        return JsonNode();
    }
    return *this;
}

JsonNode JsonNode::asObject() const {
    if (const std::shared_ptr<Data>& node = resolve()) return node->members() ? *this : JsonNode();
    if (!hasPlace()) return JsonNode();
    try {
        materialiseObject();
    } catch (const std::logic_error&) {
        return JsonNode();
    }
    return *this;
}

std::optional<std::string> JsonNode::text() const {
    if (!resolve()) return std::nullopt;
    return textOrEmpty();
}

std::string JsonNode::textOrEmpty() const { return std::string(valueText()); }

// The view points into the node's own string, so it must be used before that text changes or the
// node is freed.
std::string_view JsonNode::valueText() const {
    const std::shared_ptr<Data>& node = resolve();
    const std::string* text = node ? node->text() : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

// Reading has a side effect: a missing member is stored as "0", with its parents, so {} asked for
// n becomes {"n":"0"}. If it cannot be stored, the answer is still 0. Text that is not a number
// gives 0 and stays.
std::int32_t JsonNode::asInt() const {
    if (!resolve()) {
        if (hasPlace()) {
            try {
                store(Data::value("0"));
            } catch (const std::logic_error&) {}
        }
        return 0;
    }
    return parseInt(valueText()).value_or(0);
}

// Unlike asInt, this leaves a missing node missing.
std::int32_t JsonNode::asLenientInt() const { return parseLenientInt(valueText()).value_or(0); }

bool JsonNode::asBool() const { return textAsBool(valueText()); }

void JsonNode::setText(std::string text) const {
    const std::shared_ptr<Data>& node = resolve();
    // Changing the text in place reaches every handle to this node and works for array items,
    // which have no place. Anything else needs a place, where a new value node is stored.
    if (std::string* current = node ? node->text() : nullptr) {
        *current = std::move(text);
        return;
    }
    store(Data::value(std::move(text)));
}

void JsonNode::setInt(std::int32_t value) const { setText(std::to_string(value)); }

void JsonNode::setBool(bool value) const { setText(value ? "true" : "false"); }

std::optional<std::int32_t> JsonNode::parseInt(std::string_view text) {
    // from_chars takes an optional '-' and no white space, exactly this rule.
    return parseDecimal(text);
}

std::optional<std::int32_t> JsonNode::parseLenientInt(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // A digit must follow the plus, or "+-5" would pass as -5; " +7 " gives 7.
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    return parseDecimal(text);
}

// Empty text and "false" are false; other text is true, even "0" and "no".
bool JsonNode::textAsBool(std::string_view text) {
    if (engine::lowerAscii(text) == "false") return false;
    return !text.empty();
}

namespace {

// The ordered type keeps members in insertion order, where the default nlohmann type would sort
// them by key.
nlohmann::ordered_json toOrdered(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::Type::Value:
            // Numbers and booleans leave as JSON strings too, since a value holds only text.
            return node.textOrEmpty();
        case JsonNode::Type::Array: {
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const JsonNode& item : node.children()) out.push_back(toOrdered(item));
            return out;
        }
        case JsonNode::Type::Object: {
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            for (const auto& [key, child] : node.members()) out[key] = toOrdered(child);
            return out;
        }
        case JsonNode::Type::Missing:
            break;
    }
    return nullptr;
}

}  // namespace

std::string JsonNode::toJsonText(int indent) const {
    // Any negative indent gives one compact line, while 0 still breaks lines. The replace handler
    // turns invalid UTF-8 into U+FFFD, where the default would throw.
    return toOrdered(*this).dump(indent < 0 ? -1 : indent, ' ', false,
                                 nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
