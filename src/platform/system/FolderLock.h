// Keeps a folder to one running copy of the program: an advisory lock on a
// file in it ("kindred.lock"), held while the FolderLock lives.
//
// The kernel drops the lock when the process ends in any way, a crash or a
// SIGKILL included, so a lock is never left behind; the file itself may stay
// and means nothing on its own. The holder writes its process id into the
// file, so that a refused copy can say which one is in the way.
#pragma once

#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "kindred.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result { taken, held, failed };
    // Takes the lock of `folder`. `held`: another process holds it (`holder`
    // is its process id as it wrote it, or empty). `failed`: the lock file
    // cannot be opened or locked (`error` says why).
    Result take(const std::string& folder, std::string& holder, std::string& error);

private:
    int fd_ = -1;
};

}  // namespace engine
