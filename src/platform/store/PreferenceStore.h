// The key-value preference store: 32-bit integers, 32-bit floats and strings
// under case-sensitive string keys, kept in one human-readable file.
//
// Promises:
// - A missing key reads 0, 0.0f or the empty string. A key holds one value of
//   one kind; reading it as another kind answers that kind's missing value,
//   and setting it with another kind changes its kind.
// - Values reach the file only through flush(): the app calls it at the end
//   of each frame (endFrame) and at quit, and it writes only when a value
//   changed. The frames that set a scene up write once, after the last. The write is
//   atomic (temporary file in the same folder, flushed to disk, renamed), so
//   a process killed at any moment leaves the old values or the new ones.
// - A line that is not a preference (an unknown kind, a number out of range,
//   broken quoting) is skipped with one warning naming the line and the
//   reason; the other lines keep their values.
// - A damaged file (no line reads, a NUL byte, more than kMaxFileBytes) gives
//   one error line naming it; the store starts empty and the file is moved
//   aside to `file` + ".damaged" (or ".damaged-2", "-3", ... when that name is
//   taken), never overwritten. If it cannot be moved aside, this run never
//   writes over it.
// - A file that may not be read (permissions), or that is a FIFO, a device or
//   a folder, is not damaged: one error line says so, the store starts empty
//   and this run never writes over it.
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
#include <vector>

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
    // The end of a frame: flushes, unless the frame was one of those that set
    // a scene up (they come back to back and each may change values), so that
    // a start-up syncs the disk once. Changes never wait more than
    // kMaxDeferredFrames such frames.
    bool endFrame(bool settingUp);
    static constexpr int kMaxDeferredFrames = 30;
    // Successful writes of the file since the store opened.
    long long writes() const { return writes_; }

    const std::string& filePath() const { return path_; }

    using Values = std::map<std::string, Value, std::less<>>;

    // Larger than any file the game writes by far.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // One line that is not a preference: its number (from 1), its text and why.
    struct LineProblem {
        int line = 0;
        std::string text;
        std::string reason;
    };

    // The file's text for these values, and the values of a file's text:
    // strictly (nothing when any line is wrong; `error` then says where), or
    // line by line (each wrong line is left out and listed in `problems`).
    static std::string format(const Values& values);
    static std::optional<Values> parse(std::string_view text, std::string* error);
    static Values parse(std::string_view text, std::vector<LineProblem>& problems);

private:
    void load();
    void set(std::string_view key, Value value);

    std::string path_;
    Values values_;
    bool dirty_ = false;
    // False when a damaged file could not be moved aside: it must stay intact.
    bool writable_ = true;
    bool failureLogged_ = false;
    int deferredFrames_ = 0;
    long long writes_ = 0;
};

}  // namespace engine
