#include "platform/store/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::files {
namespace fs = std::filesystem;

namespace {

void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string parentOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void dropByteOrderMark(std::string& text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
}

template <typename Container>
bool readWhole(const std::string& path, Container& out, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        setError(error, errnoText("cannot open", path));
        return false;
    }
    out.clear();
    char buffer[16384];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        out.insert(out.end(), buffer, buffer + n);
        if (n < sizeof buffer) {
            // A folder opens on Linux but fails to read with EISDIR.
            if (std::ferror(f)) {
                setError(error, errnoText("cannot read", path));
                ok = false;
            }
            break;
        }
    }
    std::fclose(f);
    return ok;
}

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

}  // namespace

bool directoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool createDirectory(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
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
    fs::directory_iterator it(dir, ec);
    if (ec) return {};
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string prefix = dir;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (std::string& name : names) name = prefix + name;
    return names;
}

std::optional<std::string> readText(const std::string& path, std::string* error) {
    std::string text;
    if (!readWhole(path, text, error)) return std::nullopt;
    dropByteOrderMark(text);
    return text;
}

std::optional<Bytes> readBytes(const std::string& path, std::string* error) {
    Bytes bytes;
    if (!readWhole(path, bytes, error)) return std::nullopt;
    return bytes;
}

bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        setError(error, errnoText("cannot open", path));
        return false;
    }
    bool ok = writeAll(f, bytes.data(), bytes.size());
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
    std::error_code ec;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + std::string(kTempMarker);
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // The six characters mkostemp puts after the marker.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            fs::remove(entry.path(), ec);
    }
}

bool writeFileAtomic(const std::string& path, const std::function<bool(std::FILE*)>& fill, std::string* error) {
    std::string tempPath = path + std::string(kTempMarker) + "XXXXXX";
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot create a temporary file for", path));
        return false;
    }
    // Keep the permissions of the file being replaced; a new file gets the
    // usual rw-r--r-- rather than mkstemp's owner-only mode.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        setError(error, errnoText("cannot open", tempPath));
        ::close(fd);
        ::unlink(tempPath.c_str());
        return false;
    }
    auto abandon = [&](const std::string& why) {
        std::fclose(f);
        ::unlink(tempPath.c_str());
        setError(error, why);
        return false;
    };
    bool filled = false;
    try {
        filled = fill(f);
    } catch (...) {
        abandon("writing " + path + " was interrupted");
        throw;
    }
    if (!filled) return abandon("writing " + path + " failed");
    if (std::fflush(f) != 0 || std::ferror(f)) return abandon(errnoText("cannot write", path));
    if (::fsync(fd) != 0) return abandon(errnoText("cannot flush", path));
    if (std::fclose(f) != 0) {
        setError(error, errnoText("cannot write", path));
        ::unlink(tempPath.c_str());
        return false;
    }
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        setError(error, errnoText("cannot replace", path));
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(parentOf(path));
    return true;
}

}  // namespace engine::files
