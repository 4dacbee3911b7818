/*
 * Reads whole files and replaces files atomically through POSIX calls. Reads pass through
 * openChecked, which opens first and then judges the open descriptor, so the text, byte and
 * check-only forms refuse the same things. The forms taking an error string are thin layers that
 * keep only the failure's text. Atomic writes follow links to the real target, then fill, flush,
 * sync and rename a temporary beside it, in that order. Removing leftovers resolves links the same
 * way, so it searches the folder where those temporaries were made.
 */
#include "platform/store/Files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::files {
namespace fs = std::filesystem;

namespace {

// The kernel's own bound on links followed while resolving one path.
constexpr int kMaxLinkHops = 40;

// Counts only after a rename has succeeded, so failed writes leave it alone.
std::atomic<long long> atomicWriteCount{0};

void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// The default reads errno at the moment of the call, so a caller that makes other system calls
// first must save the code and pass it, as openChecked does before its lstat.
std::string errnoText(const std::string& what, const std::string& path, int code = errno) {
    return what + " " + path + ": " + std::strerror(code);
}

// Works on the text alone: "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string parentOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void dropByteOrderMark(std::string& text) {
    // The casts matter where plain char is signed: the byte 0xEF would be -17 there and match
    // nothing.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
}

// ENOTDIR counts as missing because a file stands where the path needs a folder, so nothing can
// exist below it.
ReadFault faultOf(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            return ReadFault::Missing;
        case EACCES:
        case EPERM:
            return ReadFault::NoAccess;
        default:
            return ReadFault::Unreadable;
    }
}

bool fail(ReadFailure& failure, ReadFault fault, std::string text) {
    failure.fault = fault;
    failure.text = std::move(text);
    return false;
}

std::string tooLargeText(const std::string& path, const ReadOptions& options) {
    return path + " is larger than " + std::to_string(options.maxBytes) + " bytes";
}

// Opens `path` for reading as the reader allows: never blocking, a regular
// file only, no larger than the limit. The open descriptor, or -1 with
// `failure` set; `size` receives the file's size.
int openChecked(const std::string& path, ReadFailure& failure, const ReadOptions& options, std::uintmax_t& size) {
    // Non-blocking, so that a FIFO without a writer cannot stall the open; the
    // kind check below refuses it before any read.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (options.followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        int code = errno;
        // With O_NOFOLLOW, ELOOP can mean a refused link at the end of the path or a loop among
        // its folders; lstat tells them apart, and only the first is reported as NotRegular.
        if (code == ELOOP && !options.followLinks) {
            struct stat link {};
            if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                fail(failure, ReadFault::NotRegular, path + " is a symbolic link, which is not followed");
                return -1;
            }
        }
        fail(failure, faultOf(code), errnoText("cannot open", path, code));
        return -1;
    }
    // Inspecting the descriptor, not the path, makes the checks and the later reads concern the
    // same file even if the path is replaced in between.
    struct stat info {};
    std::string why;
    ReadFault fault = ReadFault::None;
    if (::fstat(fd, &info) != 0) {
        fault = ReadFault::Unreadable;
        why = errnoText("cannot inspect", path);
    } else if (!S_ISREG(info.st_mode)) {
        fault = ReadFault::NotRegular;
        why = path + " is " + describeFileKind(info.st_mode) + ", not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > options.maxBytes) {
        fault = ReadFault::TooLarge;
        why = tooLargeText(path, options);
    }
    if (fault != ReadFault::None) {
        ::close(fd);
        fail(failure, fault, std::move(why));
        return -1;
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}

// After a failure `out` may hold part of the content, so callers must discard it, as readText and
// readBytes do.
template <typename Container>
bool readWhole(const std::string& path, Container& out, ReadFailure& failure, const ReadOptions& options) {
    std::uintmax_t size = 0;
    int fd = openChecked(path, failure, options, size);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    auto tooLarge = [&] { return fail(failure, ReadFault::TooLarge, tooLargeText(path, options)); };

    out.clear();
    // The size only saves regrowth; the loop below reads to the end of the file, whatever its
    // length has become, within the limit.
    out.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(failure, ReadFault::Unreadable, errnoText("cannot read", path));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<std::size_t>(n) > options.maxBytes) return tooLarge();
        out.insert(out.end(), buffer, buffer + n);
    }
    return true;
}

// Size zero succeeds without touching `data`, which may be null for an empty span. Success means
// only that the stream took the bytes, so callers must still check the flush or close.
bool writeAll(std::FILE* f, const void* data, std::size_t size) {
    return size == 0 || std::fwrite(data, 1, size, f) == size;
}

// The folder entry of a rename reaches the disk only once the folder itself
// is synced; without it a power cut could bring back the old file.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where a write of `path` must land: `path` itself, or the final target of
// the links it names. `mode` receives the permissions of the file being
// replaced, or 0 for a new file.
struct WriteTarget {
    std::string path;
    mode_t mode = 0;
};

// Follows links by hand because a rename onto a link would replace the link itself instead of its
// target.
bool resolveWriteTarget(const std::string& path, WriteTarget& target, std::string& why) {
    std::string current = path;
    // Turn 0 inspects `path` and each later turn the result of one more link, so forty links
    // ending in a file still succeed at hops = 40, while a forty-first runs out of turns.
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            int code = errno;
            // A missing path on turn 0 is simply a new file; after a hop it is a dangling link and
            // is refused.
            if (code == ENOENT && hops > 0) {
                why = path + " is a link to " + current + ", which does not exist; left as it is";
                return false;
            }
            if (code == ENOENT) {
                target.path = current;
                return true;
            }
            why = errnoText("cannot inspect", current, code);
            return false;
        }
        if (S_ISREG(info.st_mode)) {
            target.path = current;
            // Drops the file type and keeps the permission bits: 0100644 becomes 0644.
            target.mode = info.st_mode & 07777;
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            why = current + " is " + describeFileKind(info.st_mode) + ", not a regular file; left as it is";
            return false;
        }
        std::string link(PATH_MAX, '\0');
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        // readlink cuts a long target without an error, so a completely filled buffer may be
        // incomplete and is refused.
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            why = errnoText("cannot read the link", current);
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the folder holding it, not from the working directory: /a/b
        // pointing to ../c becomes /a/../c.
        current = link.front() == '/' ? link : parentOf(current) + "/" + link;
    }
    why = path + " is a chain of more than " + std::to_string(kMaxLinkHops) + " links; left as it is";
    return false;
}

}  // namespace

std::string describeFileKind(unsigned mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "an unknown kind of file";
}

bool directoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool createDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Whether the folder exists now decides the result, not the error of the first call, which
    // serves only for the message.
    std::error_code checked;
    if (fs::is_directory(path, checked)) return true;
    if (!ec) ec = checked;
    setError(error, "cannot create folder " + path + ": " + (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> listFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep the iteration from throwing; a failure while stepping ends the
    // loop with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string prefix = dir;
    // "data" and "data/" both give "data/a.json"; an empty `dir` gets no slash, which would turn
    // the names into paths from the root.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (std::string& name : names) name = prefix + name;
    return names;
}

std::optional<std::string> readText(const std::string& path, ReadFailure& failure, const ReadOptions& options) {
    std::string text;
    if (!readWhole(path, text, failure, options)) return std::nullopt;
    // The mark goes after the limit check, so its three bytes count towards maxBytes.
    dropByteOrderMark(text);
    return text;
}

std::optional<Bytes> readBytes(const std::string& path, ReadFailure& failure, const ReadOptions& options) {
    Bytes bytes;
    if (!readWhole(path, bytes, failure, options)) return std::nullopt;
    return bytes;
}

bool checkReadable(const std::string& path, ReadFailure& failure, const ReadOptions& options) {
    std::uintmax_t size = 0;
    int fd = openChecked(path, failure, options, size);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::string> readText(const std::string& path, std::string* error) {
    ReadFailure failure;
    std::optional<std::string> text = readText(path, failure, ReadOptions{});
    if (!text) setError(error, failure.text);
    return text;
}

std::optional<Bytes> readBytes(const std::string& path, std::string* error) {
    ReadFailure failure;
    std::optional<Bytes> bytes = readBytes(path, failure, ReadOptions{});
    if (!bytes) setError(error, failure.text);
    return bytes;
}

bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        setError(error, errnoText("cannot open", path));
        return false;
    }
    bool ok = writeAll(f, bytes.data(), bytes.size());
    // fclose stands first so that the stream is closed even when writing failed; it also flushes,
    // so it can reveal an error that fwrite did not.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) setError(error, errnoText("cannot write", path));
    return ok;
}

bool writeBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    return writeFileAtomic(
        path, [&](std::FILE* f) { return writeAll(f, bytes.data(), bytes.size()); }, error);
}

bool writeTextAtomic(const std::string& path, std::string_view text, std::string* error) {
    return writeFileAtomic(
        path, [&](std::FILE* f) { return writeAll(f, text.data(), text.size()); }, error);
}

void removeLeftoverTemporaries(const std::string& path) {
    // The temporaries sit beside the file an atomic write replaces: the
    // link's target when `path` is a link.
    WriteTarget target;
    std::string why;
    std::string file = resolveWriteTarget(path, target, why) ? target.path : path;
    std::size_t slash = file.find_last_of('/');
    const std::string prefix = file.substr(slash == std::string::npos ? 0 : slash + 1) + std::string(kTempMarker);
    std::error_code ec;
    for (fs::directory_iterator it(parentOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The six characters mkostemp puts after the marker.
        std::error_code removeError;
        // For save.json the prefix save.json.tmp- has 14 characters, so only names of exactly 20
        // match; save.json.tmp-old, with 17, stays.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            fs::remove(it->path(), removeError);
    }
}

long long atomicWrites() { return atomicWriteCount; }

bool writeFileAtomic(const std::string& path, const std::function<bool(std::FILE*)>& fill, std::string* error) {
    WriteTarget target;
    std::string why;
    if (!resolveWriteTarget(path, target, why)) {
        setError(error, why);
        return false;
    }
    // The temporary shares the target's folder because rename cannot cross file systems. mkostemp
    // overwrites the six X's in place, so tempPath then holds the real name.
    std::string tempPath = target.path + std::string(kTempMarker) + "XXXXXX";
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot create a temporary file for", target.path));
        return false;
    }
    // A replaced file keeps its permissions; a new one keeps mkostemp's
    // owner-only mode.
    if (target.mode != 0) ::fchmod(fd, target.mode);

    // Once this succeeds the stream owns the descriptor: closing goes through fclose, and fd
    // serves only for fsync.
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        setError(error, errnoText("cannot open", tempPath));
        ::close(fd);
        ::unlink(tempPath.c_str());
        return false;
    }
    // The exit for failures while the stream is open. It must not be used after fclose, which ends
    // the stream even when it reports an error.
    auto abandon = [&](const std::string& reason) {
        std::fclose(f);
        ::unlink(tempPath.c_str());
        setError(error, reason);
        return false;
    };
    bool filled = false;
    try {
        // `fill` must leave the stream open, since the flush and abandon still use it.
        filled = fill(f);
    } catch (...) {
        abandon("writing " + path + " was interrupted");
        throw;
    }
    if (!filled) return abandon("writing " + path + " failed");
    // fflush must come before fsync, which can push to disk only what has left the stream's
    // buffer. ferror catches a failed write that `fill` did not report.
    if (std::fflush(f) != 0 || std::ferror(f)) return abandon(errnoText("cannot write", path));
    if (::fsync(fd) != 0) return abandon(errnoText("cannot flush", path));
    if (std::fclose(f) != 0) {
        setError(error, errnoText("cannot write", path));
        ::unlink(tempPath.c_str());
        return false;
    }
    if (std::rename(tempPath.c_str(), target.path.c_str()) != 0) {
        setError(error, errnoText("cannot replace", target.path));
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(parentOf(target.path));
    ++atomicWriteCount;
    return true;
}

}  // namespace engine::files
