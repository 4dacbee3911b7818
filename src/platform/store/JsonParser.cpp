// The game's JSON reader: text straight into a JsonNode tree.
#include <charconv>
#include <string>
#include <string_view>

#include "platform/core/NumberText.h"
#include "platform/store/JsonNode.h"
#include "platform/store/JsonNodeData.h"

namespace engine {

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
        if (fromChars(text.data(), text.data() + text.size(), value).ec != std::errc::result_out_of_range) return false;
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

}  // namespace engine
