/*
 * Plays a push messaging service locally: requests end with outcomes taken from the settings, and
 * messages come from JSON files in an inbox folder. An InboxWatcher thread runs pollInbox, which
 * parses a file, removes it and posts the message to the engine, if there is one, where deliver
 * hands it to the handlers. Requests run on workers and report through Task. mutex_ guards the
 * settings, handlers and workers, pollMutex_ an inbox pass and held_, and watcherMutex_ the
 * watcher pointer; handlers and completions run without mutex_.
 */
#include "platform/system/PushService.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "platform/system/Platform.h"

namespace engine::push {

namespace fs = std::filesystem;

std::string errorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::None:
            return "None";
        case ErrorCode::Unknown:
            return "Unknown";
        case ErrorCode::InvalidArgument:
            return "InvalidArgument";
        case ErrorCode::Unavailable:
            return "Unavailable";
        case ErrorCode::PermissionDenied:
            return "PermissionDenied";
    }
    return "Unknown";
}

Task::State Task::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

std::vector<std::exception_ptr> Task::errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
}

void Task::complete() { finish(State::Completed, {}); }
void Task::fail(std::vector<std::exception_ptr> errors) { finish(State::Faulted, std::move(errors)); }
void Task::cancel() { finish(State::Canceled, {}); }

// The first ending wins: complete() after cancel() changes nothing. The callbacks are swapped out
// under the lock and run after it, so they can call state(), errors() or onEnded() on the same
// task without a deadlock.
void Task::finish(State state, std::vector<std::exception_ptr> errors) {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::Running) return;
        state_ = state;
        errors_ = std::move(errors);
        run.swap(waiting_);
    }
    for (auto& fn : run) fn();
}

// Runs `fn` on the ending thread if the task is still running, else at once on the caller's. The
// state check and the queueing share one lock, so an ending in between cannot miss it.
void Task::onEnded(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == State::Running) {
            waiting_.push_back(std::move(fn));
            return;
        }
    }
    fn();
}

// Builds a message or throws; pollInbox turns the exception into a rejected file. An absent key
// leaves its field at the default, a known key of the wrong type throws, and unknown keys are
// ignored. {"from":"a","data":{"n":"1"}} is accepted; {"data":{"n":1}} is not, as 1 is no string.
Message parseMessage(const std::string& text) {
    using ordered = nlohmann::ordered_json;
    ordered j = ordered::parse(text);  // throws on text that is not JSON
    if (!j.is_object()) throw std::runtime_error("a message must be a JSON object");
    auto str = [](const ordered& node, const char* key) -> std::string {
        if (!node.contains(key)) return {};
        if (!node[key].is_string()) throw std::runtime_error(std::string("\"") + key + "\" must be a string");
        return node[key].get<std::string>();
    };
    Message m;
    if (j.contains("notification")) {
        const ordered& n = j["notification"];
        if (!n.is_object()) throw std::runtime_error("\"notification\" must be an object");
        Notification note;
        note.title = str(n, "title");
        note.body = str(n, "body");
        if (n.contains("android")) {
            if (!n["android"].is_object()) throw std::runtime_error("\"android\" must be an object");
            note.android = AndroidNotificationParams{str(n["android"], "channel_id")};
        }
        m.notification = note;
    }
    m.from = str(j, "from");
    if (j.contains("link")) m.link = str(j, "link");
    if (j.contains("data")) {
        if (!j["data"].is_object()) throw std::runtime_error("\"data\" must be an object");
        for (auto& [k, v] : j["data"].items()) {
            if (!v.is_string()) throw std::runtime_error("data value \"" + k + "\" must be a string");
            m.data.emplace_back(k, v.get<std::string>());
        }
    }
    return m;
}

PushService& PushService::instance() {
    static PushService service;
    return service;
}

PushService::~PushService() {
    // A thread left joinable at exit would end the process: join them all.
    joinAll();
}

void PushService::shutdown() { instance().joinAll(); }

// Ends the threads first and forgets the handlers last, when no worker or inbox pass can still
// call them. A second call finds nothing left to join. It must not be called from a worker or the
// watcher's thread, which would then join itself.
void PushService::joinAll() {
    PushService& s = *this;
    s.stopWatcher();
    // A worker may start further requests while it is being joined (the
    // dependency check's completion subscribes): join until none is left.
    for (;;) {
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(s.mutex_);
            // Swapped out so that the joins run without mutex_, which a worker needs to start a
            // further request.
            workers.swap(s.workers_);
        }
        if (workers.empty()) break;
        for (auto& t : workers)
            if (t.joinable()) t.join();
    }
    std::lock_guard<std::mutex> lock(s.mutex_);
    s.tokenHandlers_.clear();
    s.messageHandlers_.clear();
}

// The old watcher is gone before the settings change, so none of its passes sees the new ones. The
// engine is looked up here; one created later is used only after the next configure. Clearing
// held_ gives files left in the inbox another try.
void PushService::configure(const PushSettings& settings) {
    stopWatcher();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_ = settings;
        engine_ = Engine::exists() ? &Engine::current() : nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(pollMutex_);
        held_.clear();
    }
    // The inbox is watched from a thread of its own: where there are none, there is no inbox.
    if (!settings.inboxDir.empty() && platform::kThreads) startWatcher();
}

// The caller must hold mutex_, which guards workers_.
void PushService::startWorker(std::function<void()> work) {
    if constexpr (platform::kThreads)
        workers_.emplace_back(std::move(work));
    else if (engine_)
        engine_->post(std::move(work));
}

PushSettings PushService::settings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_;
}

void PushService::checkDependencies(std::function<void(int)> completion) {
    // Read before locking: settings() takes mutex_ itself, and one thread cannot lock a std::mutex
    // twice.
    int status = settings().dependencyStatus;
    std::lock_guard<std::mutex> lock(mutex_);
    startWorker([completion = std::move(completion), status] { completion(status); });
}

int PushService::addTokenHandler(TokenHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    int id = nextHandler_++;
    tokenHandlers_[id] = std::move(handler);
    return id;
}

void PushService::removeTokenHandler(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    tokenHandlers_.erase(id);
}

int PushService::addMessageHandler(MessageHandler handler) {
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextHandler_++;
        messageHandlers_[id] = std::move(handler);
    }
    // Messages that waited for a listener go out now.
    std::lock_guard<std::mutex> lock(watcherMutex_);
    if (watcher_) watcher_->nudge();
    return id;
}

void PushService::removeMessageHandler(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    messageHandlers_.erase(id);
}

void PushService::setTokenRegistrationOnInitEnabled(bool enabled) {
    if (!enabled) return;
    std::random_device rd;
    std::ostringstream token;
    for (int i = 0; i < 4; ++i) token << std::hex << rd();
    std::lock_guard<std::mutex> lock(mutex_);
    // Copied now, because the worker calls them without mutex_; a handler added later does not get
    // this token.
    std::vector<TokenHandler> handlers;
    for (auto& [id, h] : tokenHandlers_) handlers.push_back(h);
    startWorker([handlers, t = token.str()] {
        for (auto& h : handlers) h("desktop", t);
    });
}

// Returns without waiting, so the task may have ended before the caller sees it, which onEnded
// allows for. An outcome of Running takes the default branch and ends as a fault with two errors,
// the MessagingException first.
std::shared_ptr<Task> PushService::request(Task::State outcome, const std::string& what) {
    auto task = std::make_shared<Task>();
    std::lock_guard<std::mutex> lock(mutex_);
    startWorker([task, outcome, what] {
        switch (outcome) {
            case Task::State::Completed:
                task->complete();
                break;
            case Task::State::Canceled:
                task->cancel();
                break;
            default:
                task->fail({std::make_exception_ptr(MessagingException(ErrorCode::Unavailable, what + " failed")),
                            std::make_exception_ptr(std::runtime_error("the push service is not reachable"))});
        }
    });
    return task;
}

std::shared_ptr<Task> PushService::subscribe(const std::string& topic) {
    return request(settings().subscribeOutcome, "subscription to " + topic);
}

std::shared_ptr<Task> PushService::requestPermission() {
    return request(settings().permissionOutcome, "permission request");
}

// The engine is fetched now, not when the task ends, and kept as a bare pointer, so it must
// outlive the task. The ending thread only posts `action`.
void PushService::continueOnMainThread(const std::shared_ptr<Task>& task, std::function<void()> action) {
    Engine* engine = &Engine::current();
    task->onEnded([engine, action = std::move(action)] { engine->post(action); });
}

namespace {

// A file's path with what tells one file under that name from a later one.
std::string identityOf(const std::string& path) {
    // lstat describes a link itself, not its target. A result reads like
    // "in/a.json|2049:77:120:1700000000.5": device, inode, size and modification time after the
    // path.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return path;
    return path + "|" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
           std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

}  // namespace

// Adds the file to held_ and answers whether it was there already; the caller must hold
// pollMutex_.
bool PushService::heldBefore(const std::string& path) { return !held_.insert(identityOf(path)).second; }

// Works on a copy of the handlers, so that they may add or remove handlers themselves; one removed
// meanwhile still gets this message.
void PushService::deliver(const Message& message) {
    std::vector<MessageHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, h] : messageHandlers_) handlers.push_back(h);
    }
    for (auto& h : handlers) h(message.from, message);
}

// Makes one pass over the inbox. A file that was read and parsed is removed and delivered, a bad
// one goes to "rejected", and one that can be neither read nor removed stays and is remembered in
// held_, so that later passes skip it.
void PushService::pollInbox() {
    std::lock_guard<std::mutex> passLock(pollMutex_);
    std::string dir = settings().inboxDir;
    if (dir.empty()) return;
    Engine* engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nobody listens yet: the messages wait in the inbox.
        if (messageHandlers_.empty()) return;
        engine = engine_;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 5 && name.ends_with(".json")) names.push_back(name);
    }
    // Delivery follows the names as text: "10.json" goes before "9.json".
    std::sort(names.begin(), names.end());

    files::ReadOptions options;
    options.maxBytes = kMaxMessageBytes;
    options.followLinks = false;
    for (const std::string& name : names) {
        std::string file = dir + "/" + name;
        std::string shown = Log::escaped(file);
        if (held_.count(identityOf(file))) continue;
        files::ReadFailure failure;
        std::optional<std::string> text = files::readText(file, failure, options);
        if (!text && failure.fault == files::ReadFault::Missing) continue;
        if (!text && failure.fault == files::ReadFault::NoAccess) {
            // Remembered so that later passes do not log it again; a replaced file has a new
            // identity and gets a new try.
            heldBefore(file);
            Log::error("push inbox: cannot read " + shown + " (" + Log::escaped(failure.text) +
                       "); it is left there and not tried again in this run");
            continue;
        }
        std::optional<Message> message;
        std::string why = text ? std::string() : failure.text;
        if (text) {
            try {
                message = parseMessage(*text);
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        if (message) {
            std::error_code removed;
            // Removed before it is posted, so that a pass beginning before the delivery cannot
            // post it again.
            if (!fs::remove(file, removed)) {
                heldBefore(file);
                Log::error("push inbox: cannot remove " + shown + " (" + removed.message() +
                           "); it is delivered once and not again in this run");
            }
            ++delivered_;
            if (engine)
                engine->post([this, m = std::move(*message)] { deliver(m); });
            else
                deliver(*message);
            continue;
        }
        Log::error("push inbox: cannot read " + shown + ": " + Log::escaped(why));
        std::error_code moved;
        // A sibling of the inbox: "data/inbox" gives "data/rejected".
        fs::path aside = fs::path(dir).parent_path() / "rejected";
        fs::create_directories(aside, moved);
        // rename sets `moved` afresh, so its result alone counts; it also fails when the folder
        // could not be made.
        fs::rename(file, aside / name, moved);
        std::error_code removed;
        if (moved && !fs::remove(file, removed)) {
            heldBefore(file);
            Log::error("push inbox: cannot move aside or remove " + shown + " (" + removed.message() +
                       "); it is left there and not tried again in this run");
        }
    }
}

bool PushService::inboxWatchedByKernel() const {
    std::lock_guard<std::mutex> lock(watcherMutex_);
    return watcher_ && watcher_->watchedByKernel();
}

void PushService::startWatcher() {
    PushSettings s = settings();
    auto watcher = std::make_unique<InboxWatcher>(
        s.inboxDir, [this] { pollInbox(); }, s.pollMilliseconds);
    std::lock_guard<std::mutex> lock(watcherMutex_);
    watcher_ = std::move(watcher);
}

void PushService::stopWatcher() {
    std::unique_ptr<InboxWatcher> watcher;
    {
        std::lock_guard<std::mutex> lock(watcherMutex_);
        // A handler called during a pass may need watcherMutex_ through addMessageHandler, so
        // joining under it could deadlock.
        watcher.swap(watcher_);
    }
    // Joins its thread, which may be in a pass: outside the lock.
    watcher.reset();
}

}  // namespace engine::push
