#include "platform/store/JsonNode.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <variant>

namespace engine {

namespace {

// Lets the index of a large object be searched with a string_view.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

}  // namespace

// An object's children by key, in the order the keys were first added.
struct JsonNode::Members {
    static constexpr std::size_t kIndexFrom = 32;

    std::vector<std::pair<std::string, std::shared_ptr<Data>>> list;
    // Key to position in `list`, built only once an object grows large:
    // below that a scan of the keys is faster than hashing, and most
    // objects of the game's files are small.
    std::unique_ptr<std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>> index;

    std::shared_ptr<Data>* find(std::string_view key) {
        if (index) {
            auto it = index->find(key);
            return it == index->end() ? nullptr : &list[it->second].second;
        }
        for (auto& [k, child] : list)
            if (k == key) return &child;
        return nullptr;
    }

    void put(std::string key, std::shared_ptr<Data> child) {
        if (std::shared_ptr<Data>* slot = find(key)) {
            *slot = std::move(child);
            return;
        }
        list.emplace_back(std::move(key), std::move(child));
        if (index) {
            index->emplace(list.back().first, list.size() - 1);
        } else if (list.size() >= kIndexFrom) {
            index = std::make_unique<decltype(index)::element_type>();
            for (std::size_t i = 0; i < list.size(); ++i) index->emplace(list[i].first, i);
        }
    }
};

// One node of the tree. Its kind never changes: storing a value where an
// object stood puts a new node there.
struct JsonNode::Data {
    using Items = std::vector<std::shared_ptr<Data>>;

    // A value's text, an array's items or an object's members: only one of
    // them, so that a value, the commonest node, stays small.
    std::variant<std::string, Items, Members> content;

    // An empty value.
    Data() = default;
    template <class Kind>
    explicit Data(std::in_place_type_t<Kind> kind) : content(kind) {}

    static std::shared_ptr<Data> array() { return std::make_shared<Data>(std::in_place_type<Items>); }
    static std::shared_ptr<Data> object() { return std::make_shared<Data>(std::in_place_type<Members>); }
    static std::shared_ptr<Data> value(std::string text) {
        auto node = std::make_shared<Data>();
        *node->text() = std::move(text);
        return node;
    }

    Type type() const {
        if (std::holds_alternative<Items>(content)) return Type::Array;
        if (std::holds_alternative<Members>(content)) return Type::Object;
        return Type::Value;
    }
    std::string* text() { return std::get_if<std::string>(&content); }
    Items* items() { return std::get_if<Items>(&content); }
    Members* members() { return std::get_if<Members>(&content); }
};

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

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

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

const std::shared_ptr<JsonNode::Data>& JsonNode::resolve() const {
    if (node_ || !hasPlace()) return node_;
    const std::shared_ptr<Data>& parent = parent_ ? parent_ : parentHandle_->resolve();
    if (Members* members = parent ? parent->members() : nullptr)
        if (std::shared_ptr<Data>* child = members->find(key_)) node_ = *child;
    return node_;
}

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

JsonNode JsonNode::operator[](std::string_view key) const {
    // The place is taken before this handle resolves: a placeholder parent
    // keeps looking its node up, wherever it is later created.
    JsonNode child(nullptr, *this, std::string(key));
    const std::shared_ptr<Data>& node = resolve();
    if (Members* members = node ? node->members() : nullptr)
        if (std::shared_ptr<Data>* found = members->find(key)) child.node_ = *found;
    return child;
}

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

std::string_view JsonNode::valueText() const {
    const std::shared_ptr<Data>& node = resolve();
    const std::string* text = node ? node->text() : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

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

std::int32_t JsonNode::asLenientInt() const { return parseLenientInt(valueText()).value_or(0); }

bool JsonNode::asBool() const { return textAsBool(valueText()); }

void JsonNode::setText(std::string text) const {
    const std::shared_ptr<Data>& node = resolve();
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

nlohmann::ordered_json toOrdered(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::Type::Value:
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

// Reads JSON text (RFC 8259, strings in well-formed UTF-8) straight into the
// tree in one pass, with no tree of another library in between.
class JsonNode::Parser {
public:
    // Keeps a hostile text from building a tree too deep to walk.
    static constexpr std::size_t kMaxDepth = 512;

    explicit Parser(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    std::shared_ptr<Data> document() {
        if (std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with("\xEF\xBB\xBF")) p_ += 3;
        Child root = value(0);
        skipSpace();
        // A NUL byte after the value ends the text, as it does in a C string.
        if (p_ != end_ && *p_ != '\0') fail("text after the JSON value");
        return root.node ? std::move(root.node) : Data::value(std::move(root.text));
    }

private:
    // A container node, or the text of a value not yet given its node.
    struct Child {
        std::shared_ptr<Data> node;
        std::string text;
    };
    // A child of a container still being read; `key` is empty in arrays.
    struct Pending {
        std::string key;
        Child child;
    };

    Child value(std::size_t depth) {
        skipSpace();
        if (p_ == end_) fail("the text ends where a value should be");
        switch (*p_) {
            case '{':
                return {object(depth), {}};
            case '[':
                return {array(depth), {}};
            case '"':
                return {nullptr, string()};
            case 't':
                return {nullptr, literal("true", "true")};
            case 'f':
                return {nullptr, literal("false", "false")};
            case 'n':
                return {nullptr, literal("null", "")};
            default:
                return {nullptr, number()};
        }
    }

    std::shared_ptr<Data> array(std::size_t depth) {
        enter(depth);
        std::size_t first = pending_.size();
        if (!closes(']')) {
            do pending_.push_back({{}, value(depth + 1)});
            while (separates(']'));
        }
        std::shared_ptr<Data> node = Data::array();
        Data::Items& items = *node->items();
        items.reserve(pending_.size() - first);
        adopt(first, [&](std::string&&, std::shared_ptr<Data>&& child) { items.push_back(std::move(child)); });
        return node;
    }

    std::shared_ptr<Data> object(std::size_t depth) {
        enter(depth);
        std::size_t first = pending_.size();
        if (!closes('}')) {
            do {
                skipSpace();
                if (p_ == end_ || *p_ != '"') fail("a key should be here");
                std::string key = string();
                skipSpace();
                if (p_ == end_ || *p_ != ':') fail("':' should follow the key");
                ++p_;
                pending_.push_back({std::move(key), value(depth + 1)});
            } while (separates('}'));
        }
        std::shared_ptr<Data> node = Data::object();
        Members& members = *node->members();
        members.list.reserve(pending_.size() - first);
        adopt(first,
              [&](std::string&& key, std::shared_ptr<Data>&& child) { members.put(std::move(key), std::move(child)); });
        return node;
    }

    // Hands the children of a complete container, pending from `first` on,
    // to `store`, so that the container allocates them once at their final
    // size. Its values share one allocation: a value never holds other
    // nodes, so the sharing cannot make an ownership cycle.
    template <class Store>
    void adopt(std::size_t first, Store store) {
        auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(first);
        auto values = static_cast<std::size_t>(
            std::count_if(begin, pending_.end(), [](const Pending& p) { return !p.child.node; }));
        std::shared_ptr<Data[]> block(values ? new Data[values] : nullptr);
        std::size_t next = 0;
        for (auto it = begin; it != pending_.end(); ++it) {
            std::shared_ptr<Data> node = std::move(it->child.node);
            if (!node) {
                Data& value = block[next++];
                *value.text() = std::move(it->child.text);
                node = std::shared_ptr<Data>(block, &value);
            }
            store(std::move(it->key), std::move(node));
        }
        pending_.erase(begin, pending_.end());
    }

    void enter(std::size_t depth) {
        if (depth >= kMaxDepth) fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        ++p_;
    }
    // After an opening bracket: whether `close` follows at once.
    bool closes(char close) {
        skipSpace();
        if (p_ == end_ || *p_ != close) return false;
        ++p_;
        return true;
    }
    // After an element: true for ',', false for `close`, and anything else fails.
    bool separates(char close) {
        skipSpace();
        if (p_ != end_ && *p_ == ',') {
            ++p_;
            return true;
        }
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return false;
        }
        fail(std::string("',' or '") + close + "' should be here");
    }

    std::string literal(std::string_view word, const char* text) {
        if (!std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(word)) fail("not a JSON value");
        p_ += word.size();
        return text;
    }

    std::string number() {
        const char* start = p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ != end_ && *p_ == '0')
            ++p_;
        else if (!digits())
            fail(p_ == start ? "not a JSON value" : "a digit should be here");
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (!digits()) fail("a digit should be here");
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) fail("a digit should be here");
        }
        std::string_view text(start, static_cast<std::size_t>(p_ - start));
        // Only a fraction, an exponent or a very long integer can leave a double's range.
        if ((!integer || text.size() > 20) && tooLarge(text)) fail("a number too large for a double");
        return integer && text == "-0" ? "0" : std::string(text);
    }
    // Whether a well-formed JSON number overflows a double; one too small
    // for a double reads as 0 and is fine.
    static bool tooLarge(std::string_view text) {
        double value = 0;
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc::result_out_of_range)
            return false;
        // Out of range one way or the other: the power of ten of the first
        // significant digit tells which.
        std::int64_t power = 0;
        bool significant = false;
        std::size_t i = text.starts_with('-') ? 1 : 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            significant = significant || text[i] != '0';
            if (significant) ++power;
        }
        if (i < text.size() && text[i] == '.')
            for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && !significant; ++i) {
                significant = text[i] != '0';
                if (!significant) --power;
            }
        while (i < text.size() && text[i] != 'e' && text[i] != 'E') ++i;
        if (i < text.size()) {
            bool negative = text[++i] == '-';
            if (text[i] == '-' || text[i] == '+') ++i;
            std::int64_t exponent = 0;
            for (; i < text.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000);
            power += negative ? -exponent : exponent;
        }
        return power > 0;
    }
    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    std::string string() {
        ++p_;
        std::string out;
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && isPlain(*p_)) ++p_;
            if (p_ != end_ && *p_ == '"' && out.empty()) {
                // The common case: no escapes and nothing beyond ASCII.
                return std::string(run, p_++);
            }
            out.append(run, p_);
            if (p_ == end_) fail("the text ends inside a string");
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return out;
            }
            if (c == '\\')
                escape(out);
            else if (c < 0x20)
                fail("a control character must be escaped in a string");
            else
                multiByte(out);
        }
    }
    static bool isPlain(char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    }

    void escape(std::string& out) {
        ++p_;
        if (p_ == end_) fail("the text ends inside a string");
        switch (*p_++) {
            case '"':
                out += '"';
                return;
            case '\\':
                out += '\\';
                return;
            case '/':
                out += '/';
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                --p_;
                fail("not a JSON escape");
        }
        std::uint32_t code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) fail("a low surrogate without its high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("a high surrogate without its low one");
            p_ += 2;
            std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
    }
    std::uint32_t hex4() {
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (p_ == end_) fail("the text ends inside a string");
            char c = *p_;
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                fail("four hexadecimal digits should follow \\u");
            code = code << 4 | digit;
        }
        return code;
    }
    static void appendUtf8(std::string& out, std::uint32_t code) {
        auto byte = [&](std::uint32_t b) { out += static_cast<char>(b); };
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0 | code >> 6);
            byte(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            byte(0xE0 | code >> 12);
            byte(0x80 | (code >> 6 & 0x3F));
            byte(0x80 | (code & 0x3F));
        } else {
            byte(0xF0 | code >> 18);
            byte(0x80 | (code >> 12 & 0x3F));
            byte(0x80 | (code >> 6 & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }
    // One well-formed UTF-8 sequence of two to four bytes, copied to `out`.
    void multiByte(std::string& out) {
        auto lead = static_cast<unsigned char>(*p_);
        // The range of the second byte depends on the lead; later ones are 80..BF.
        unsigned char low = 0x80, high = 0xBF;
        int length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            fail("not UTF-8");
        }
        if (end_ - p_ < length) fail("not UTF-8");
        for (int i = 1; i < length; ++i) {
            auto b = static_cast<unsigned char>(p_[i]);
            if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) fail("not UTF-8");
        }
        out.append(p_, static_cast<std::size_t>(length));
        p_ += length;
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    [[noreturn]] void fail(const std::string& what) const {
        int line = 1, column = 1;
        for (const char* c = begin_; c != p_ && c != end_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw JsonError("JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    // Children of the containers being read, innermost last.
    std::vector<Pending> pending_;
};

JsonNode JsonNode::parse(std::string_view text) { return JsonNode(Parser(text).document()); }

std::string JsonNode::toJsonText(int indent) const {
    return toOrdered(*this).dump(indent < 0 ? -1 : indent, ' ', false,
                                 nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
