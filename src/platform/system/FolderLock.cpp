/*
 * Claims a folder with an exclusive flock on a file in it, keeping the descriptor open in `fd_`
 * because closing it releases the lock.
 */
#include "platform/system/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::take(const std::string& folder, std::string& holder, std::string& error) {
    std::string path = folder + "/" + kFileName;
    // Never blocks, never follows a link planted in the folder.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return Result::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because the calls below may change errno.
        int cause = errno;
        if (cause == EWOULDBLOCK) {
            char buffer[32] = {};
            ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
            holder.clear();
            for (ssize_t i = 0; i < n && buffer[i] >= '0' && buffer[i] <= '9'; ++i) holder += buffer[i];
            ::close(fd);
            return Result::held;
        }
        ::close(fd);
        error = path + ": " + std::strerror(cause);
        return Result::failed;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Only the owner of the lock gets here, so no other owner's id is erased.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    // The old lock goes only once the new one is held: a failed take leaves it in place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::taken;
}

}  // namespace engine
