/*
 * Runs `changed` when a folder may hold new files, in one of two builds. The browser form calls it
 * straight from the nudge; the other form has one thread that sleeps in poll on an eventfd and an
 * inotify descriptor and calls it after waking. The constructor fills State before starting that
 * thread, and the destructor stops and joins it before closing the descriptors.
 */
#include "platform/system/InboxWatcher.h"

#if defined(__EMSCRIPTEN__)

namespace engine::push {

struct InboxWatcher::State {
    std::function<void()> changed;
};

InboxWatcher::InboxWatcher(std::string, std::function<void()> changed, int)
    : state_(std::make_unique<State>(State{std::move(changed)})) {}

InboxWatcher::~InboxWatcher() = default;

void InboxWatcher::nudge() { state_->changed(); }

bool InboxWatcher::watchedByKernel() const { return false; }

}  // namespace engine::push

#else

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace engine::push {

struct InboxWatcher::State {
    std::string dir;
    std::function<void()> changed;
    int fallbackMilliseconds = 2000;
    int wakeFd = -1;     // an eventfd: a nudge or the stop
    int inotifyFd = -1;  // -1 where the kernel cannot watch
    int watch = -1;
    std::atomic<bool> stop{false};
    std::atomic<bool> kernel{false};
    std::thread thread;

    // A new watch after the folder was missing or replaced.
    void rewatch() {
        if (inotifyFd < 0) return;
        if (watch >= 0) inotify_rm_watch(inotifyFd, watch);
        watch = inotify_add_watch(inotifyFd, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR);
        kernel = watch >= 0;
    }

    // Reads every waiting event; answers whether the folder's watch ended.
    bool drainEvents() {
        alignas(inotify_event) char buffer[4096];
        bool ended = false;
        for (;;) {
            ssize_t n = ::read(inotifyFd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_IGNORED) ended = true;
                // Records vary in length: a 16-byte header plus a padded name, so "a.json" takes
                // 16 + 16 = 32 bytes.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return ended;
    }

    void run() {
        // The first pass finds what arrived before the watch began.
        changed();
        while (!stop) {
            pollfd fds[2] = {{wakeFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}};
            // Without the eventfd a stop is only seen on the timer.
            int timeout = kernel && wakeFd >= 0 ? -1 : fallbackMilliseconds;
            // With both the kernel watch and the eventfd the timeout is -1, a wait without limit;
            // otherwise the wait ends after fallbackMilliseconds, 2000 by default.
            int ready = ::poll(fds, inotifyFd >= 0 ? 2 : 1, timeout);
            if (stop) break;
            if (ready < 0) continue;  // EINTR
            if (fds[0].revents & POLLIN) {
                // Reading resets the counter, so three nudges before a wake-up give a count of 3
                // and one call.
                std::uint64_t count = 0;
                [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
            }
            if (inotifyFd >= 0 && (fds[1].revents & POLLIN) && drainEvents()) kernel = false;
            // Draining and watching come before `changed`: a file that arrives while it runs
            // leaves an event queued for the next round.
            if (!kernel) rewatch();
            changed();
        }
    }
};

InboxWatcher::InboxWatcher(std::string dir, std::function<void()> changed, int fallbackMilliseconds)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.dir = std::move(dir);
    s.changed = std::move(changed);
    // Zero or a negative interval keeps the default.
    if (fallbackMilliseconds > 0) s.fallbackMilliseconds = fallbackMilliseconds;
    s.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    s.inotifyFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    s.rewatch();
    s.thread = std::thread([&s] { s.run(); });
}

InboxWatcher::~InboxWatcher() {
    State& s = *state_;
    // Set before the nudge: otherwise the thread could wake, see no stop and sleep again. The
    // destructor must not run inside `changed`, as the thread would then join itself.
    s.stop = true;
    nudge();
    if (s.thread.joinable()) s.thread.join();
    if (s.inotifyFd >= 0) ::close(s.inotifyFd);
    if (s.wakeFd >= 0) ::close(s.wakeFd);
}

void InboxWatcher::nudge() {
    std::uint64_t one = 1;
    if (state_->wakeFd < 0) return;
    [[maybe_unused]] ssize_t n = ::write(state_->wakeFd, &one, sizeof one);
}

bool InboxWatcher::watchedByKernel() const { return state_->kernel; }

}  // namespace engine::push

#endif
