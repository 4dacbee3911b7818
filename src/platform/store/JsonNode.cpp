#include "platform/store/JsonNode.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {

struct JsonNode::Data {
    explicit Data(Type t, std::string s = {}) : type(t), text(std::move(s)) {}

    Type type;
    std::string text;
    std::vector<std::pair<std::string, std::shared_ptr<Data>>> members;
    std::vector<std::shared_ptr<Data>> items;
    // Key to position in `members`, kept once an object grows past a few keys
    // so that reading a large object stays linear.
    std::unordered_map<std::string, std::size_t> index;

    static constexpr std::size_t kIndexFrom = 8;

    std::shared_ptr<Data>* find(std::string_view key) {
        if (!index.empty()) {
            auto it = index.find(std::string(key));
            return it == index.end() ? nullptr : &members[it->second].second;
        }
        for (auto& [k, child] : members)
            if (k == key) return &child;
        return nullptr;
    }

    void put(std::string_view key, std::shared_ptr<Data> child) {
        if (std::shared_ptr<Data>* slot = find(key)) {
            *slot = std::move(child);
            return;
        }
        members.emplace_back(std::string(key), std::move(child));
        if (!index.empty()) {
            index.emplace(members.back().first, members.size() - 1);
        } else if (members.size() >= kIndexFrom) {
            for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
        }
    }
};

struct JsonNode::Link {
    JsonNode parent;
    std::string key;
};

namespace {

const char* typeName(JsonNode::Type type) {
    switch (type) {
        case JsonNode::Type::Object: return "an object";
        case JsonNode::Type::Array: return "an array";
        case JsonNode::Type::Value: return "a value";
        case JsonNode::Type::Missing: break;
    }
    return "a missing node";
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

JsonNode::JsonNode(std::shared_ptr<Data> node, std::shared_ptr<const Link> link)
    : node_(std::move(node)), link_(std::move(link)) {}

JsonNode JsonNode::makeObject() { return JsonNode(std::make_shared<Data>(Type::Object), nullptr); }
JsonNode JsonNode::makeArray() { return JsonNode(std::make_shared<Data>(Type::Array), nullptr); }
JsonNode JsonNode::makeValue(std::string text) {
    return JsonNode(std::make_shared<Data>(Type::Value, std::move(text)), nullptr);
}

std::shared_ptr<JsonNode::Data> JsonNode::resolve() const {
    if (node_ || !link_) return node_;
    std::shared_ptr<Data> parent = link_->parent.resolve();
    if (!parent || parent->type != Type::Object) return nullptr;
    if (std::shared_ptr<Data>* child = parent->find(link_->key)) node_ = *child;
    return node_;
}

std::shared_ptr<JsonNode::Data> JsonNode::materialiseObject() const {
    if (std::shared_ptr<Data> node = resolve()) {
        if (node->type == Type::Object) return node;
        throw std::logic_error(std::string("JSON: cannot store a key in ") + typeName(node->type));
    }
    if (!link_) throw std::logic_error("JSON: an absent node has no parent to be created in");
    auto created = std::make_shared<Data>(Type::Object);
    link_->parent.materialiseObject()->put(link_->key, created);
    node_ = created;
    return created;
}

void JsonNode::store(const std::shared_ptr<Data>& node) const {
    if (!link_) throw std::logic_error("JSON: this node has no parent to be replaced in");
    link_->parent.materialiseObject()->put(link_->key, node);
    node_ = node;
}

JsonNode::Type JsonNode::type() const {
    std::shared_ptr<Data> node = resolve();
    return node ? node->type : Type::Missing;
}

bool JsonNode::isPlaceholder() const { return link_ && !exists(); }

int JsonNode::count() const {
    std::shared_ptr<Data> node = resolve();
    if (!node) return 0;
    if (node->type == Type::Object) return static_cast<int>(node->members.size());
    if (node->type == Type::Array) return static_cast<int>(node->items.size());
    return 0;
}

bool JsonNode::hasKey(std::string_view key) const {
    std::shared_ptr<Data> node = resolve();
    return node && node->type == Type::Object && node->find(key);
}

JsonNode JsonNode::operator[](std::string_view key) const {
    auto link = std::make_shared<const Link>(Link{*this, std::string(key)});
    std::shared_ptr<Data> node = resolve();
    if (node && node->type == Type::Object) {
        if (std::shared_ptr<Data>* child = node->find(key)) return JsonNode(*child, std::move(link));
    }
    return JsonNode(nullptr, std::move(link));
}

JsonNode JsonNode::operator[](int index) const {
    std::shared_ptr<Data> node = resolve();
    if (!node || index < 0) return JsonNode();
    auto i = static_cast<std::size_t>(index);
    if (node->type == Type::Array && i < node->items.size()) return JsonNode(node->items[i], nullptr);
    if (node->type == Type::Object && i < node->members.size()) {
        auto& [key, child] = node->members[i];
        return JsonNode(child, std::make_shared<const Link>(Link{*this, key}));
    }
    return JsonNode();
}

std::vector<std::string> JsonNode::keys() const {
    std::vector<std::string> out;
    std::shared_ptr<Data> node = resolve();
    if (node && node->type == Type::Object)
        for (auto& member : node->members) out.push_back(member.first);
    return out;
}

std::vector<JsonNode> JsonNode::children() const {
    std::vector<JsonNode> out;
    std::shared_ptr<Data> node = resolve();
    if (!node) return out;
    if (node->type == Type::Array)
        for (auto& item : node->items) out.push_back(JsonNode(item, nullptr));
    if (node->type == Type::Object)
        for (auto& member : members()) out.push_back(member.second);
    return out;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::members() const {
    std::vector<std::pair<std::string, JsonNode>> out;
    std::shared_ptr<Data> node = resolve();
    if (!node || node->type != Type::Object) return out;
    for (auto& [key, child] : node->members)
        out.emplace_back(key, JsonNode(child, std::make_shared<const Link>(Link{*this, key})));
    return out;
}

void JsonNode::set(std::string_view key, const JsonNode& child) const {
    std::shared_ptr<Data> value = child.resolve();
    if (!value) throw std::logic_error("JSON: cannot store an absent node");
    materialiseObject()->put(key, std::move(value));
}

void JsonNode::append(const JsonNode& child) const {
    std::shared_ptr<Data> value = child.resolve();
    if (!value) throw std::logic_error("JSON: cannot store an absent node");
    JsonNode array = asArray();
    if (!array.node_) throw std::logic_error(std::string("JSON: cannot append to ") + typeName(type()));
    array.node_->items.push_back(std::move(value));
}

JsonNode JsonNode::asArray() const {
    if (std::shared_ptr<Data> node = resolve())
        return node->type == Type::Array ? *this : JsonNode();
    if (!link_) return JsonNode();
    try {
        store(std::make_shared<Data>(Type::Array));
    } catch (const std::logic_error&) {
        return JsonNode();
    }
    return *this;
}

JsonNode JsonNode::asObject() const {
    if (std::shared_ptr<Data> node = resolve())
        return node->type == Type::Object ? *this : JsonNode();
    if (!link_) return JsonNode();
    try {
        materialiseObject();
    } catch (const std::logic_error&) {
        return JsonNode();
    }
    return *this;
}

std::optional<std::string> JsonNode::text() const {
    std::shared_ptr<Data> node = resolve();
    if (!node) return std::nullopt;
    return node->type == Type::Value ? node->text : std::string();
}

std::string JsonNode::textOrEmpty() const {
    std::shared_ptr<Data> node = resolve();
    return node && node->type == Type::Value ? node->text : std::string();
}

std::int32_t JsonNode::asInt() const {
    std::shared_ptr<Data> node = resolve();
    if (!node) {
        if (link_) {
            try {
                store(std::make_shared<Data>(Type::Value, "0"));
            } catch (const std::logic_error&) {
            }
        }
        return 0;
    }
    return node->type == Type::Value ? parseInt(node->text).value_or(0) : 0;
}

std::int32_t JsonNode::asLenientInt() const { return parseLenientInt(textOrEmpty()).value_or(0); }

bool JsonNode::asBool() const { return textAsBool(textOrEmpty()); }

void JsonNode::setText(std::string text) const {
    std::shared_ptr<Data> node = resolve();
    if (node && node->type == Type::Value) {
        node->text = std::move(text);
        return;
    }
    store(std::make_shared<Data>(Type::Value, std::move(text)));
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
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    return parseDecimal(text);
}

bool JsonNode::textAsBool(std::string_view text) {
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("false")) return false;
    return !text.empty();
}

namespace {

// Builds the tree while nlohmann's parser walks the text, so that number
// texts stay as written and repeated keys keep the first key's place.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a hostile text from building a tree too deep to walk.
    static constexpr std::size_t kMaxDepth = 512;

    JsonNode root;
    std::string error;

    bool null() override { return add(JsonNode::makeValue("")); }
    bool boolean(bool value) override { return add(JsonNode::makeValue(value ? "true" : "false")); }
    bool number_integer(number_integer_t value) override {
        return add(JsonNode::makeValue(std::to_string(value)));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return add(JsonNode::makeValue(std::to_string(value)));
    }
    bool number_float(number_float_t, const string_t& text) override {
        return add(JsonNode::makeValue(text));
    }
    bool string(string_t& value) override { return add(JsonNode::makeValue(std::move(value))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonNode::makeObject()); }
    bool key(string_t& value) override {
        key_ = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonNode::makeArray()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        std::size_t bracket = what.find("] ");
        error = bracket == std::string::npos ? what : what.substr(bracket + 2);
        return false;
    }

private:
    bool add(const JsonNode& node) {
        if (open_.empty())
            root = node;
        else if (open_.back().isArray())
            open_.back().append(node);
        else
            open_.back().set(key_, node);
        return true;
    }
    bool open(const JsonNode& node) {
        if (open_.size() >= kMaxDepth) {
            error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        add(node);
        open_.push_back(node);
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<JsonNode> open_;
    std::string key_;
};

nlohmann::ordered_json toOrdered(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::Type::Value: return node.textOrEmpty();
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
        case JsonNode::Type::Missing: break;
    }
    return nullptr;
}

}  // namespace

JsonNode JsonNode::parse(std::string_view text) {
    TreeBuilder builder;
    bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok || !builder.root) throw JsonError(builder.error.empty() ? "not JSON" : builder.error);
    return builder.root;
}

std::string JsonNode::toJsonText(int indent) const {
    return toOrdered(*this).dump(indent < 0 ? -1 : indent, ' ', false,
                                 nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
