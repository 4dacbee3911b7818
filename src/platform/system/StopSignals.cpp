/*
 * Signal handlers note the first signal in a static and push a byte into a pipe; a thread blocked
 * on the read end then calls the wake function outside signal context, where it may lock and
 * allocate. The pipe, the flag and the saved handlers are file-wide because a handler gets no
 * object pointer. A negative pipeFds[0] means nothing was installed, and the destructor then has
 * nothing to undo.
 */
#include "platform/system/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/system/Platform.h"

namespace engine {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t receivedSignal = 0;
int pipeFds[2] = {-1, -1};
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];

void onSignal(int signal) {
    // write can change errno, and the interrupted code may be just about to read it.
    int saved = errno;
    if (receivedSignal == 0) receivedSignal = signal;
    char byte = 1;
    // A full pipe already holds a wake-up; nothing more to say.
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    receivedSignal = 0;
    // A browser page gets no signals, and no thread could watch for them.
    if constexpr (!platform::kThreads) return;
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return;
    }
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous[i]);
    watcher_ = std::thread([this] { watch(); });
}

StopSignals::~StopSignals() {
    if (pipeFds[0] < 0) return;
    // The old handlers go back in before the pipe closes, so that a later signal does not write to
    // a closed descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    // Closing the write end ends the watcher's read.
    ::close(pipeFds[1]);
    if (watcher_.joinable()) watcher_.join();
    ::close(pipeFds[0]);
    pipeFds[0] = pipeFds[1] = -1;
}

int StopSignals::received() { return receivedSignal; }

void StopSignals::setWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

void StopSignals::watch() {
    char byte;
    while (true) {
        ssize_t n = ::read(pipeFds[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // wake_ runs with mutex_ held, so setWake waits for a call in progress, and calling
        // setWake from inside wake_ would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (wake_) wake_();
    }
}

}  // namespace engine
