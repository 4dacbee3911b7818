/*
 * Loads typed values from a text file into a sorted map, answers reads from memory and rewrites
 * the whole file when something changed. The constructor runs load, where parse splits the text
 * into lines and hands those that are neither blank nor comments to parseLine. The setters meet in
 * set, which raises dirty_ only for a real difference; endFrame, the destructor or a direct call
 * then leads to flush, which writes what format builds. Once load has set writable_ to false,
 * flush writes nothing for the rest of the object's life.
 */
#include "platform/store/PreferenceStore.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/core/NumberText.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The leading '#' makes parse skip this line, so a file saved from an empty store loads as empty
// and not as damaged.
constexpr std::string_view kHeader =
    "# Kindred preferences, written by the game: one value per line, kind \"key\" value.\n";

// Writes what LineReader::quoted reads back. Line breaks have to be escaped because parse cuts the
// text at '\n' before it looks at any quotes.
void appendQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xc3 is negative and would pass the test for
        // control bytes; as an unsigned value it is 195 and is copied unchanged.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    // The high half comes first: byte 0x1b gives hex[1] and hex[11], written as
                    // \x1b.
                    out += hex[byte >> 4];
                    out += hex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Marks a character that is no hex digit; quoted tests for a negative result before it
    // combines the two halves.
    return -1;
}

// Reads one line of the file, left to right; every step answers false at the
// first thing it does not expect.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    void skipSpace() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    }
    bool atEnd() {
        skipSpace();
        return pos_ == line_.size();
    }
    // Answers an empty view at the end of the line, which parseNumber reports as a missing value.
    // Only a space or tab ends a word, so quotes have no meaning here.
    std::string_view word() {
        skipSpace();
        std::size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != '\t') ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // On success the position is just past the closing quote. On failure `out` may already hold
    // part of the text, so it must not be used.
    bool quoted(std::string& out) {
        skipSpace();
        if (pos_ >= line_.size() || line_[pos_] != '"') return false;
        ++pos_;
        out.clear();
        while (pos_ < line_.size()) {
            char c = line_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the line's last byte has nothing to escape.
            if (pos_ >= line_.size()) return false;
            char e = line_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    // Both digits must lie inside the line: with 10 bytes and pos_ at 8, bytes 8
                    // and 9 are read; at 9 the escape is cut short.
                    if (pos_ + 2 > line_.size()) return false;
                    int hi = hexDigit(line_[pos_]), lo = hexDigit(line_[pos_ + 1]);
                    if (hi < 0 || lo < 0) return false;
                    out += static_cast<char>(hi * 16 + lo);
                    pos_ += 2;
                    break;
                }
                default:
                    return false;
            }
        }
        // The line ran out before a closing quote.
        return false;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// Why `text` is not a number of this kind, or empty when it is one.
template <typename Number>
std::string parseNumber(std::string_view text, Number& out, const char* kind) {
    if (text.empty()) return std::string("the ") + kind + " value is missing";
    auto [end, ec] = fromChars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc::result_out_of_range) return std::string(text) + " is out of range for " + kind;
    // Comparing `end` with the end of the word refuses a number with a tail, such as 12abc,
    // instead of keeping the 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::string(text) + " is not " + kind;
    return {};
}

// A line as a warning shows it: control bytes escaped, at most 80 bytes.
std::string shownLine(std::string_view line) {
    // The cut is made before escaping, so 80 counts bytes of the line and the escaped text can
    // come out longer.
    std::string shown = Log::escaped(line.substr(0, 80));
    if (line.size() > 80) shown += "...";
    return shown;
}

// Reads one line; answers why it is not a preference, or empty.
std::string parseLine(std::string_view line, std::string& key, PreferenceStore::Value& value) {
    // `key` and `value` may be filled in even when a reason comes back, so the caller has to look
    // at the answer first, as parse does.
    LineReader reader(line);
    std::string_view kind = reader.word();
    if (!reader.quoted(key)) return "the key is not a quoted text";
    std::string why;
    if (kind == "int") {
        std::int32_t i = 0;
        why = parseNumber(reader.word(), i, "an int");
        value = i;
    } else if (kind == "float") {
        float f = 0;
        why = parseNumber(reader.word(), f, "a float");
        value = f;
    } else if (kind == "string") {
        std::string text;
        if (!reader.quoted(text)) return "the value is not a quoted text";
        value = std::move(text);
    } else {
        return "\"" + shownLine(kind) + "\" is not a kind (int, float or string)";
    }
    // The tail is checked only after a good value, so an earlier reason is not replaced. A line
    // like int "a" 1 2 fails here.
    if (why.empty() && !reader.atEnd()) why = "there is more after the value";
    return why;
}

template <typename Number>
std::string formatNumber(Number value) {
    // 64 bytes leave ample room: the longest 32-bit integer, -2147483648, takes 11 characters, and
    // the shortest round-trip form of a float is of similar length.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

bool sameValue(const PreferenceStore::Value& a, const PreferenceStore::Value& b) {
    // Integer 1 and float 1 count as different, so setting a key with another kind is a change
    // that gets saved.
    if (a.index() != b.index()) return false;
    // Bitwise for floats: NaN equals itself and -0 differs from 0.
    if (auto* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string freeAsideName(const std::string& path) {
    std::string name = path + ".damaged";
    std::error_code ec;
    // symlink_status does not follow links, so even a link to nothing counts as a taken name. That
    // matters because rename would replace whatever stands there.
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) name = path + ".damaged-" + std::to_string(n);
    return name;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : path_(std::move(filePath)) { load(); }

PreferenceStore::~PreferenceStore() {
    // An exception leaving a destructor would end the program, so it is dropped here.
    try {
        flush();
    } catch (...) {}
}

void PreferenceStore::load() {
    files::removeLeftoverTemporaries(path_);
    files::ReadFailure failure;
    files::ReadOptions options;
    options.maxBytes = kMaxFileBytes;
    std::optional<std::string> text = files::readText(path_, failure, options);
    std::string why;
    if (!text) {
        // No file yet is the normal first run: the store stays empty and writable, and the first
        // flush with a change creates the file.
        if (failure.fault == files::ReadFault::Missing) return;
        // A file over kMaxFileBytes was reachable but refused, so it goes on to be moved aside
        // like other damage.
        if (failure.fault != files::ReadFault::TooLarge) {
            // Not damaged, only out of reach: the file stays as it is.
            writable_ = false;
            Log::error("Preferences file " + path_ + " cannot be read (" + failure.text +
                       "); it is left as it is, and this run's settings will not be saved");
            return;
        }
        why = failure.text;
    } else if (text->find('\0') != std::string::npos) {
        why = "it holds a NUL byte";
    } else {
        std::vector<LineProblem> problems;
        Values values = parse(*text, problems);
        // One good line, or no bad one, is enough to accept the file; an empty or comment-only
        // file passes too. dirty_ stays false, so skipped lines remain on disk until a later
        // change rewrites the file without them.
        if (!values.empty() || problems.empty()) {
            // Keeps a badly broken file from flooding the log: 25 bad lines give 10 warnings and
            // one that counts the other 15.
            constexpr std::size_t kShown = 10;
            for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
                Log::warning("Preferences file " + path_ + " line " + std::to_string(problems[i].line) + " (" +
                             problems[i].text + ") is skipped: " + problems[i].reason);
            if (problems.size() > kShown)
                Log::warning("Preferences file " + path_ + ": " + std::to_string(problems.size() - kShown) +
                             " more lines are skipped");
            values_ = std::move(values);
            return;
        }
        why = "line " + std::to_string(problems.front().line) + ": " + problems.front().reason;
    }
    std::string aside = freeAsideName(path_);
    // After a successful move the path is free and writable_ stays true, so later changes go to a
    // new file.
    if (std::rename(path_.c_str(), aside.c_str()) == 0) {
        Log::error("Preferences file " + path_ + " is damaged (" + why + "); kept as " + aside +
                   ", starting with empty preferences");
    } else {
        // The damaged file still stands at path_, and flush would replace it.
        writable_ = false;
        Log::error("Preferences file " + path_ + " is damaged (" + why + ") and cannot be moved aside (" +
                   std::strerror(errno) + "); starting with empty preferences that will not be saved");
    }
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferenceStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // get_if answers null for another kind, so nothing is converted: a stored float 1.5 reads as 0
    // here.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : 0;
}

float PreferenceStore::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : 0.0f;
}

std::string PreferenceStore::getString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) { set(key, value); }
void PreferenceStore::setFloat(std::string_view key, float value) { set(key, value); }
void PreferenceStore::setString(std::string_view key, std::string value) { set(key, std::move(value)); }

void PreferenceStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the same value every frame therefore causes no disk write. The comparison is
        // with the value in memory, not the file: changing 1 to 2 and back before a flush still
        // writes.
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

bool PreferenceStore::flush() {
    // Tested before writable_, so a store with nothing to save answers true even when its file is
    // off limits.
    if (!dirty_) return true;
    // load has already logged the reason, so this failure is silent.
    if (!writable_) return false;
    std::string why;
    std::string folder = fs::path(path_).parent_path().string();
    // A bare file name has an empty parent folder, and then there is nothing to create.
    bool written = (folder.empty() || files::createDirectory(folder, &why)) &&
                   files::writeTextAtomic(path_, format(values_), &why);
    if (!written) {
        // dirty_ stays set after a failure, so endFrame may retry every frame; the flag keeps that
        // to one log line until a write succeeds.
        if (!failureLogged_) Log::error("Could not save preferences to " + path_ + ": " + why);
        failureLogged_ = true;
        return false;
    }
    dirty_ = false;
    failureLogged_ = false;
    ++writes_;
    return true;
}

bool PreferenceStore::endFrame(bool settingUp) {
    // Thirty set-up frames in a row with changes pending are put off, each answering true though
    // nothing was written; the thirty-first flushes. Any frame that is not put off starts the
    // count again.
    if (dirty_ && settingUp && deferredFrames_ < kMaxDeferredFrames) {
        ++deferredFrames_;
        return true;
    }
    deferredFrames_ = 0;
    return flush();
}

std::string PreferenceStore::format(const Values& values) {
    std::string out(kHeader);
    // The map hands out its keys in sorted order, so equal contents give the same text whatever
    // order they were set in.
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out += "int ";
            appendQuoted(out, key);
            out += ' ' + formatNumber(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out += "float ";
            appendQuoted(out, key);
            out += ' ' + formatNumber(*f);
        } else {
            out += "string ";
            appendQuoted(out, key);
            out += ' ';
            appendQuoted(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    return out;
}

PreferenceStore::Values PreferenceStore::parse(std::string_view text, std::vector<LineProblem>& problems) {
    Values values;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' has `end` at npos and takes all that is left. Either branch
        // shortens the text, so the loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // Drops the '\r' of a CRLF line ending, which would otherwise cling to the last word and
        // spoil a number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // This reader only peeks for blank and comment lines; parseLine starts again from the
        // beginning of the line.
        LineReader reader(line);
        if (reader.atEnd()) continue;
        if (reader.word().starts_with("#")) continue;

        std::string key;
        Value value;
        std::string why = parseLine(line, key, value);
        if (!why.empty()) {
            problems.push_back({lineNumber, shownLine(line), std::move(why)});
            continue;
        }
        // A repeated key takes the later line's value, and its kind too if that differs.
        values.insert_or_assign(std::move(key), std::move(value));
    }
    return values;
}

std::optional<PreferenceStore::Values> PreferenceStore::parse(std::string_view text, std::string* error) {
    std::vector<LineProblem> problems;
    Values values = parse(text, problems);
    if (problems.empty()) return values;
    // Only the first bad line is named, and `error` may be null.
    if (error) *error = "line " + std::to_string(problems.front().line) + " is not a preference";
    return std::nullopt;
}

}  // namespace engine
