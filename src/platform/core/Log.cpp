/*
 * Sends each line to stderr, to an optional file and to the registered sinks, all under the one
 * mutex of a process-wide state. LogCapture is such a sink: it stores lines for later queries
 * behind its own mutex, because lines may arrive on one thread while another reads. The log's
 * mutex is taken first and the capture's second.
 */
#include "platform/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& state() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO  ";
        case LogLevel::Warning:
            return "WARN  ";
        case LogLevel::Error:
            return "ERROR ";
    }
    return "";
}

}  // namespace

void Log::info(const std::string& text) { write(LogLevel::Info, text); }
void Log::warning(const std::string& text) { write(LogLevel::Warning, text); }
void Log::error(const std::string& text) { write(LogLevel::Error, text); }

// Writes the text as given; callers with untidy text pass it through escaped() first.
void Log::write(LogLevel level, const std::string& text) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", prefix(level), text.c_str());
        // Flushed after each line, so lines already written are not lost in stdio's buffer if the
        // process crashes.
        std::fflush(s.file);
    }
    LogLine line{level, text};
    // Sinks run with the mutex held, and it is not recursive: a sink that logs, or adds or removes
    // sinks, would deadlock.
    for (auto& [id, sink] : s.sinks) sink(line);
}

std::string Log::escaped(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        // The C1 controls U+0080..U+009F (in UTF-8 C2 80..C2 9F) start escape
        // sequences on some terminals, as ESC does.
        bool c1 = byte == 0xc2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80;
        // Backslashes are doubled so that a literal one cannot be mistaken for an escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f || c1) {
            if (c1) byte = static_cast<unsigned char>(text[++i]);
            out += c1 ? "\\u00" : "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool Log::attachFile(const std::string& path) {
    // Kept until the lock is released, because warning() takes the same mutex. By then the new
    // file is open and receives the note too.
    std::string note;
    {
        LogState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The old file is closed first, so a failed call leaves no file attached.
        if (s.file) std::fclose(s.file);
        s.file = nullptr;
        struct stat info {};
        bool present = ::lstat(path.c_str(), &info) == 0;
        // Only a regular file is ever written: a FIFO would block the start,
        // a link could point anywhere.
        if (present && !S_ISREG(info.st_mode)) return false;
        // When the previous log cannot be moved aside (its name is taken by a
        // folder, say), this run's lines follow it rather than erase it.
        if (present && std::rename(path.c_str(), (path + ".1").c_str()) != 0)
            note = "the previous log could not be kept as " + path + ".1 (" + std::strerror(errno) +
                   "); this run's lines follow it in " + path;
        // The path may change after lstat(), so the open itself refuses a link and does not wait
        // on a FIFO, and fstat() then checks what was really opened.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        // The stream is created only after both checks pass. From then on it owns the descriptor,
        // which is closed by hand only on failure.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(s.file = ::fdopen(fd, "a"))) {
            ::close(fd);
            return false;
        }
    }
    if (!note.empty()) warning(note);
    return true;
}

void Log::detachFile() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::setEcho(bool toStderr) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = toStderr;
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Ids are not reused, so removing an old id cannot hit a newer sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at its address while registered.
    sink_ = Log::addSink([this](const LogLine& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    });
}

// Waits for a write in progress; once it returns, no sink call can reach the members being
// destroyed.
LogCapture::~LogCapture() { Log::removeSink(sink_); }

// Returns a copy, which later lines do not change.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines whose whole text is equal, whereas contains() accepts a fragment.
int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

int LogCapture::errorCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace engine
