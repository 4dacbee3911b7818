/*
 * Imitates a few Java classes by name. Each handle points to a State with its class name and, for
 * a channel, the record being filled in; calls are matched on class, method and argument count,
 * and whatever does not match throws BridgeError. The usual path goes from the player class to the
 * activity, from there to the manager, and the manager copies a channel's record into one
 * process-wide System that SystemSettings reads and resets. That System has its own mutex, while
 * the handle count is a separate atomic.
 */
#include "platform/system/SystemBridge.h"

#include <atomic>
#include <mutex>

namespace engine::bridge {

namespace {

constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kChannelClass = "android.app.NotificationChannel";
constexpr const char* kManagerClass = "android.app.NotificationManager";
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kPlayerClass = "com.unity3d.player.UnityPlayer";

struct System {
    std::mutex mutex;
    int apiLevel = 33;
    std::vector<NotificationChannelRecord> channels;
};

System& sys() {
    static System s;
    return s;
}

// Counts handles, not States: a moved-from handle no longer counts, and the one that took over its
// State does.
std::atomic<int> live{0};

// The variant must already hold a string; an int is refused, not converted. `what` only names the
// argument in the error text.
std::string text(const Value& v, const std::string& what) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    throw BridgeError(what + ": expected a string");
}

int integer(const Value& v, const std::string& what) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    throw BridgeError(what + ": expected an int");
}

}  // namespace

struct JavaObject::State {
    std::string className;
    NotificationChannelRecord channel;  // for NotificationChannel objects
};

JavaObject::JavaObject(std::shared_ptr<State> state) : state_(std::move(state)) { ++live; }

JavaObject::JavaObject(const std::string& className, const std::vector<Value>& args)
    : state_(std::make_shared<State>()) {
    state_->className = className;
    // Only a channel's arguments are checked and kept. An activity or manager can be made directly
    // too, and its arguments are ignored.
    if (className == kChannelClass) {
        if (args.size() != 3) throw BridgeError("NotificationChannel(id, name, importance) takes three arguments");
        state_->channel.id = text(args[0], "NotificationChannel id");
        state_->channel.name = text(args[1], "NotificationChannel name");
        state_->channel.importance = integer(args[2], "NotificationChannel importance");
    } else if (className != kActivityClass && className != kManagerClass) {
        throw BridgeError("no such class: " + className);
    }
    // Counted last, because an object whose constructor throws is never destroyed and an earlier
    // increment would stay in the count for good.
    ++live;
}

JavaObject::~JavaObject() {
    if (live_ && state_) --live;
}

// The total stays the same, as the count passes from one handle to the other. The source is left
// without a State, so className and the call methods must not be used on it.
JavaObject::JavaObject(JavaObject&& o) noexcept : state_(std::move(o.state_)), live_(o.live_) { o.live_ = false; }

JavaObject& JavaObject::operator=(JavaObject&& o) noexcept {
    if (this != &o) {
        // The handle being overwritten gives up its own count first. With two live handles, a =
        // std::move(b) takes the count from 2 to 1, and the end of a later takes it to 0.
        if (live_ && state_) --live;
        state_ = std::move(o.state_);
        live_ = o.live_;
        o.live_ = false;
    }
    return *this;
}

const std::string& JavaObject::className() const { return state_->className; }

int JavaObject::liveCount() { return live.load(); }

void JavaObject::call(const std::string& method, const std::vector<Value>& args) const {
    const std::string& cls = state_->className;
    if (cls == kChannelClass && method == "setDescription" && args.size() == 1) {
        // This changes the handle's own record only. A channel the manager already holds keeps its
        // old description until createNotificationChannel is called with this handle again.
        state_->channel.description = text(args[0], "setDescription");
        return;
    }
    if (cls == kManagerClass && method == "createNotificationChannel" && args.size() == 1) {
        // The argument is a borrowed pointer to another handle. It needs to live only for this
        // call, since the record is copied.
        auto* const* obj = std::get_if<const JavaObject*>(&args[0]);
        if (!obj || !*obj || (*obj)->className() != kChannelClass)
            throw BridgeError("createNotificationChannel needs a NotificationChannel");
        System& s = sys();
        std::lock_guard<std::mutex> lock(s.mutex);
        const NotificationChannelRecord& rec = (*obj)->state_->channel;
        // Creating a channel that exists already is accepted; it is updated.
        for (auto& c : s.channels)
            if (c.id == rec.id) {
                // Replaced in place, so the channel keeps its position: with "a" and "b"
                // registered, giving "a" again leaves it first.
                c = rec;
                return;
            }
        s.channels.push_back(rec);
        return;
    }
    throw BridgeError("no such method: " + cls + "." + method);
}

JavaObject JavaObject::callObject(const std::string& method, const std::vector<Value>& args) const {
    if (state_->className == kActivityClass && method == "getSystemService" && args.size() == 1) {
        if (text(args[0], "getSystemService") != "notification")
            throw BridgeError("no such system service: " + text(args[0], "getSystemService"));
        auto state = std::make_shared<State>();
        state->className = kManagerClass;
        return JavaObject(state);
    }
    throw BridgeError("no such method: " + state_->className + "." + method);
}

JavaClass::JavaClass(const std::string& className) : name_(className) {
    if (name_ != kVersionClass && name_ != kPlayerClass) throw BridgeError("no such class: " + name_);
}

int JavaClass::getStaticInt(const std::string& field) const {
    // Read at each call, so a JavaClass made before setApiLevel still answers the new level.
    if (name_ == kVersionClass && field == "SDK_INT") return SystemSettings::apiLevel();
    throw BridgeError("no such static field: " + name_ + "." + field);
}

JavaObject JavaClass::getStaticObject(const std::string& field) const {
    if (name_ == kPlayerClass && field == "currentActivity") {
        // Each request makes a fresh State, so two activity handles share nothing but their class
        // name.
        auto state = std::make_shared<JavaObject::State>();
        state->className = kActivityClass;
        return JavaObject(state);
    }
    throw BridgeError("no such static field: " + name_ + "." + field);
}

void SystemSettings::setApiLevel(int level) {
    std::lock_guard<std::mutex> lock(sys().mutex);
    sys().apiLevel = level;
}

int SystemSettings::apiLevel() {
    std::lock_guard<std::mutex> lock(sys().mutex);
    return sys().apiLevel;
}

std::vector<NotificationChannelRecord> SystemSettings::channels() {
    std::lock_guard<std::mutex> lock(sys().mutex);
    return sys().channels;
}

// Handles still in use are untouched, and so is their count; only the level and the registered
// channels go back to the start.
void SystemSettings::reset() {
    std::lock_guard<std::mutex> lock(sys().mutex);
    sys().apiLevel = 33;
    sys().channels.clear();
}

}  // namespace engine::bridge
