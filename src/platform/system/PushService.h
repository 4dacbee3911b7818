// The push-messaging client: a dependency check, token and message events,
// automatic token registration, topic subscription and the permission
// request as asynchronous requests, and the continuation of a request on the
// main thread.
//
// On the desktop the transport is a local inbox: every JSON file dropped
// into the inbox folder is one message, delivered once and then removed. The
// folder is watched by the kernel where it can be (see InboxWatcher), else
// looked at every `pollMilliseconds`. A file that cannot be read as a message
// (not JSON, larger than kMaxMessageBytes, a link, a FIFO or anything but a
// regular file) is logged and moved aside to the inbox's sibling folder
// "rejected", never delivered. A file that cannot be removed or moved aside
// is remembered and not looked at again in this run, so nothing is delivered
// twice. Texts from a message reach the log with their control characters
// escaped.
//
// Message handlers are called on the engine's main thread (the delivery is
// posted to the engine that was current when the inbox was configured, which
// wakes its loop); without an engine, on the watcher's thread.
//
// A message file:
//   {"notification": {"title": "...", "body": "...", "android": {"channel_id": "0"}},
//    "from": "...", "link": "https://...", "data": {"key": "value", ...}}
// Every part is optional; data values must be strings and keep their order.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/InboxWatcher.h"

namespace engine {
class Engine;
}

namespace engine::push {

// The service's own error codes (a subset is enough for the desktop).
enum class ErrorCode { None = 0, Unknown = 1, InvalidArgument = 2, Unavailable = 3, PermissionDenied = 4 };
std::string errorCodeName(ErrorCode code);

// An error of the service's own type: it carries a messaging error code.
class MessagingException : public std::runtime_error {
public:
    MessagingException(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

// The outcome of an asynchronous request.
class Task {
public:
    enum class State { Running, Completed, Faulted, Canceled };
    State state() const;
    bool isCompleted() const { return state() != State::Running; }
    bool isFaulted() const { return state() == State::Faulted; }
    bool isCanceled() const { return state() == State::Canceled; }
    // The request's errors, nested lists already flattened.
    std::vector<std::exception_ptr> errors() const;

    void complete();
    void fail(std::vector<std::exception_ptr> errors);
    void cancel();
    // Runs fn once the task has ended (at once if it has); fn may run on any thread.
    void onEnded(std::function<void()> fn);

private:
    void finish(State state, std::vector<std::exception_ptr> errors);
    mutable std::mutex mutex_;
    State state_ = State::Running;
    std::vector<std::exception_ptr> errors_;
    std::vector<std::function<void()>> waiting_;
};

struct AndroidNotificationParams {
    std::string channelId;
};

struct Notification {
    std::string title;
    std::string body;
    std::optional<AndroidNotificationParams> android;
};

struct Message {
    std::optional<Notification> notification;
    std::string from;
    std::optional<std::string> link;
    std::vector<std::pair<std::string, std::string>> data;  // in the file's order
};

// Reads one inbox file's text; throws std::runtime_error for a text that is not a message.
Message parseMessage(const std::string& json);

// What the dependency check, the requests and the transport do (tests set these).
struct PushSettings {
    int dependencyStatus = 0;  // 0 = everything the service needs is available
    // Outcome of the next requests: completed, failed or cancelled.
    Task::State subscribeOutcome = Task::State::Completed;
    Task::State permissionOutcome = Task::State::Completed;
    std::string inboxDir;  // empty: no transport
    // Only where the kernel cannot watch the inbox.
    int pollMilliseconds = 2000;
};

inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;

class PushService {
public:
    using TokenHandler = std::function<void(const std::string& sender, const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& sender, const Message& message)>;

    static PushService& instance();
    // Stops the worker threads, waiting for every one (call it before the
    // engine that requests post to goes away); the service can be configured
    // and used again.
    static void shutdown();

    void configure(const PushSettings& settings);
    PushSettings settings() const;

    // Completion runs on a worker thread with the status.
    void checkDependencies(std::function<void(int status)> completion);

    int addTokenHandler(TokenHandler handler);
    void removeTokenHandler(int id);
    int addMessageHandler(MessageHandler handler);
    void removeMessageHandler(int id);

    // Switching it on registers the installation and hands out a token.
    void setTokenRegistrationOnInitEnabled(bool enabled);
    std::shared_ptr<Task> subscribe(const std::string& topic);
    std::shared_ptr<Task> requestPermission();
    // Runs action on the engine's main thread once task has ended, whatever its outcome.
    static void continueOnMainThread(const std::shared_ptr<Task>& task, std::function<void()> action);

    // Delivers every message waiting in the inbox now (the watcher calls it too).
    void pollInbox();
    // True while the kernel watches the inbox, for tests.
    bool inboxWatchedByKernel() const;
    // Messages delivered, for tests.
    int delivered() const { return delivered_.load(); }

    ~PushService();

private:
    PushService() = default;
    void joinAll();
    // Runs work away from the caller: on a worker thread, or where there are
    // no threads, on the main loop between frames. The caller holds mutex_.
    void startWorker(std::function<void()> work);
    void startWatcher();
    void stopWatcher();
    void deliver(const Message& message);
    // Whether a file that could not be removed was seen before; remembers it.
    bool heldBefore(const std::string& path);
    std::shared_ptr<Task> request(Task::State outcome, const std::string& what);

    mutable std::mutex mutex_;
    PushSettings settings_;
    std::map<int, TokenHandler> tokenHandlers_;
    std::map<int, MessageHandler> messageHandlers_;
    int nextHandler_ = 1;
    std::atomic<int> delivered_{0};
    std::mutex pollMutex_;  // one inbox pass at a time
    // Files that could not be removed, by path and identity (guarded by pollMutex_).
    std::set<std::string> held_;
    Engine* engine_ = nullptr;  // where deliveries are posted

    mutable std::mutex watcherMutex_;
    std::unique_ptr<InboxWatcher> watcher_;
    std::vector<std::thread> workers_;
};

}  // namespace engine::push
