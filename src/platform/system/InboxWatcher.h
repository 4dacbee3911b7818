// Tells when files may have arrived in a folder, without polling it.
//
// On Linux a thread of its own waits on the kernel (inotify) for a file
// closed after writing or moved into the folder, and calls `changed` there.
// Where the kernel cannot watch the folder (no inotify, too many watches, the
// folder missing or replaced) it looks every `fallbackMilliseconds` instead.
// `nudge()` asks for one call soon, from any thread. Destroying the watcher
// stops its thread and waits for it; `changed` is never called afterwards.
//
// This is the only place that starts a thread for the inbox: a build without
// threads (the browser) compiles the other form, where `nudge()` calls
// `changed` at once on the caller's thread and nothing runs in between.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::push {

class InboxWatcher {
public:
    InboxWatcher(std::string dir, std::function<void()> changed, int fallbackMilliseconds);
    ~InboxWatcher();
    InboxWatcher(const InboxWatcher&) = delete;
    InboxWatcher& operator=(const InboxWatcher&) = delete;

    void nudge();
    // True while the kernel watches the folder (false: looking on a timer, or no thread).
    bool watchedByKernel() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine::push
