// The key-value preference store: 32-bit integers, 32-bit floats and strings
// under case-sensitive string keys, kept in one human-readable file.
//
// Promises:
// - A missing key reads 0, 0.0f or the empty string. A key holds one value of
//   one kind; reading it as another kind answers that kind's missing value,
//   and setting it with another kind changes its kind.
// - Values reach the file only through flush(): the app calls it once per
//   frame and at quit, and it writes only when a value changed. The write is
//   atomic (temporary file in the same folder, flushed to disk, renamed), so
//   a process killed at any moment leaves the old values or the new ones.
// - A damaged or unreadable file gives one error line naming it; the store
//   starts empty and the file is moved aside to `file` + ".damaged" (or
//   ".damaged-2", "-3", ... when that name is taken), never overwritten. If it
//   cannot be moved aside, this run never writes over it.
// - Leftover temporary files of an interrupted write are never read.
//
// File format, one value per line, sorted by key; '#' lines are comments:
//     int "EasyPack" 1
//     float "MUSIC_VOLUME" 0.3
//     string "Language" "English"
// Keys and strings are quoted with \" \\ \n \r \t and \xHH escapes; other
// bytes stand as they are. Floats use the shortest text that reads back to the
// same float. A repeated key keeps its last line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Reads `filePath` if it exists. Its folder is created at the first write.
    explicit PreferenceStore(std::string filePath);
    // Flushes pending changes.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool hasKey(std::string_view key) const;
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string value);

    // Writes the file when a value changed since the last successful write.
    // Answers false when a write was needed and failed (logged once until a
    // write succeeds again; the changes stay pending and the next flush retries).
    bool flush();
    bool hasPendingChanges() const { return dirty_; }

    const std::string& filePath() const { return path_; }

    // The file's text for these values, and the values of a file's text
    // (nothing when the text is damaged; `error` then says where).
    static std::string format(const std::map<std::string, Value, std::less<>>& values);
    static std::optional<std::map<std::string, Value, std::less<>>> parse(std::string_view text, std::string* error);

private:
    void load();
    void set(std::string_view key, Value value);

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // False when a damaged file could not be moved aside: it must stay intact.
    bool writable_ = true;
    bool failureLogged_ = false;
};

}  // namespace engine
