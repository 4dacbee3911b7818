// The engine's log: information, warning and error lines of plain text.
//
// Every line goes to standard error and, once a file is attached, to the log
// file too. Safe to call from any thread. Tests capture lines with LogCapture.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(const std::string& text);
    static void warning(const std::string& text);
    static void error(const std::string& text);
    static void write(LogLevel level, const std::string& text);

    // Opens `path` for appending after moving an existing file to `path` + ".1",
    // so the previous run's log is kept once; when it cannot be moved, the new
    // lines follow the old ones in `path`. Answers false when it cannot open,
    // or when `path` is anything but a regular file.
    static bool attachFile(const std::string& path);
    static void detachFile();

    // Standard error is on by default; tests and tools may quiet it.
    static void setEcho(bool toStderr);

    // `text` with its control bytes written as \n, \t, \r or \xHH (and a
    // backslash as \\), for a text from outside that must not forge log lines
    // or send escape sequences to a terminal.
    static std::string escaped(std::string_view text);

    using Sink = std::function<void(const LogLine&)>;
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects every line written while it lives (from any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    bool contains(const std::string& fragment) const;
    // Lines of exactly this text.
    int count(const std::string& text) const;
    int errorCount() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace engine
