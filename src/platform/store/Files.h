// File access for the private data directory and anything else on disk.
//
// Expected situations (a missing file, a folder that cannot be created or
// searched, a link loop, a name too long) answer false or an empty result; an
// optional `error` receives the reason. Nothing here throws for a fault of the
// file system or blocks on one. Texts are returned byte for byte except for a
// leading UTF-8 byte-order mark, which is dropped.
//
// Reading opens without blocking and reads only regular files: a FIFO, a
// device or a folder where a file should be is refused, and so is a file
// larger than the reader's limit.
//
// The atomic writes replace a file only once the new content is complete on
// disk: a process killed at any moment leaves the old file or the new one,
// never a mix, and a failed write leaves the old file untouched. A path that
// is a symbolic link keeps its link: the write lands beside the link's final
// target and replaces that. A link to nothing, or anything other than a
// regular file in the way, is refused and left as it is. A new file gets mode
// 0600; a replaced one keeps its mode.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

using Bytes = std::vector<std::uint8_t>;

bool directoryExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool createDirectory(const std::string& path, std::string* error = nullptr);
// True for a regular file (or a link to one).
bool fileExists(const std::string& path);

// The regular files directly inside `dir` (no subfolders, no recursion), as
// paths `dir` + "/" + name, in byte order of their names. Empty when `dir`
// does not exist or cannot be read.
std::vector<std::string> listFiles(const std::string& dir);

// What went wrong with a read, for callers that treat the cases apart (a
// file that is not there, one they may not read, one that is damaged).
enum class ReadFault {
    None,
    Missing,     // no such file
    NoAccess,    // the file or a folder on its path may not be read or searched
    NotRegular,  // a FIFO, device, folder or (when links are refused) a link
    TooLarge,    // more bytes than the reader's limit
    Unreadable,  // any other failure: a link loop, a name too long, an I/O error
};

struct ReadFailure {
    ReadFault fault = ReadFault::None;
    std::string text;  // one line naming the file and the reason
};

// Larger than anything the game reads: packs, translations, the progress.
inline constexpr std::size_t kDefaultReadLimit = std::size_t(64) << 20;

struct ReadOptions {
    std::size_t maxBytes = kDefaultReadLimit;
    bool followLinks = true;
};

std::optional<std::string> readText(const std::string& path, std::string* error = nullptr);
std::optional<Bytes> readBytes(const std::string& path, std::string* error = nullptr);
std::optional<std::string> readText(const std::string& path, ReadFailure& failure, const ReadOptions& options);
std::optional<Bytes> readBytes(const std::string& path, ReadFailure& failure, const ReadOptions& options);

// Whether `path` passes the reader's checks (it opens without blocking, is a
// regular file and within the limit) without reading it: for a file handed
// by path to a library that opens it itself (pictures, fonts, sounds).
bool checkReadable(const std::string& path, ReadFailure& failure, const ReadOptions& options = {});

// "a FIFO", "a folder", "a device", ... for a file's mode bits.
std::string describeFileKind(unsigned mode);

// Plain write: truncates and rewrites in place. Prefer the atomic forms for
// anything the player would miss.
bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

bool writeBytesAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
bool writeTextAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);

// The general atomic write: `fill` writes the new content into a temporary
// file in the same folder and answers whether it succeeded. The temporary file
// is flushed to disk and renamed over `path` only when `fill` and every step
// after it succeeded; otherwise it is removed and `path` is left as it was.
// An exception from `fill` is passed on after the same clean-up.
bool writeFileAtomic(const std::string& path, const std::function<bool(std::FILE*)>& fill,
                     std::string* error = nullptr);

// Atomic writes that replaced their file so far, from any thread: whoever
// keeps the files somewhere else as well (the browser's storage) knows when
// to copy them again.
long long atomicWrites();

// Temporary files of atomic writes are named `path` + kTempMarker + six
// random characters, so a leftover from a killed process never collides with
// a later write and is never mistaken for the file itself.
inline constexpr std::string_view kTempMarker = ".tmp-";

// Removes the temporary files that interrupted atomic writes of `path` left
// beside it (a process killed mid-write leaves one). Call it before the
// first write of a run, when no other write of that file can be under way.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace engine::files
