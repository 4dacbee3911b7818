// The bridge to the phone system's own classes, as far as the game reaches
// them: the system's API level and its notification channels.
//
// On the desktop the "system" is simulated here: a class named
// "android.os.Build$VERSION" answers the static int "SDK_INT" (a setting,
// 33 unless changed), "android.app.NotificationChannel" objects can be made
// and described, and the current activity's "getSystemService"
// ("notification") answers the notification manager, which keeps every
// channel it was given. Unknown classes, fields and methods throw
// BridgeError, as a real bridge does. Bridge objects are released when
// their handle goes out of scope, also when a step fails half-way.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::bridge {

class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JavaObject;
using Value = std::variant<int, std::string, const JavaObject*>;

// One object on the other side of the bridge.
class JavaObject {
public:
    JavaObject(const std::string& className, const std::vector<Value>& args = {});
    ~JavaObject();
    JavaObject(JavaObject&&) noexcept;
    JavaObject& operator=(JavaObject&&) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    const std::string& className() const;
    void call(const std::string& method, const std::vector<Value>& args = {}) const;
    JavaObject callObject(const std::string& method, const std::vector<Value>& args = {}) const;

    // Handles alive right now (tests check that steps release what they use).
    static int liveCount();

    struct State;

private:
    friend class JavaClass;
    explicit JavaObject(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
    bool live_ = true;
};

class JavaClass {
public:
    explicit JavaClass(const std::string& className);
    int getStaticInt(const std::string& field) const;
    JavaObject getStaticObject(const std::string& field) const;

private:
    std::string name_;
};

struct NotificationChannelRecord {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;
};

// Settings and inspection of the simulated system.
class SystemSettings {
public:
    static void setApiLevel(int level);
    static int apiLevel();
    // The channels the notification manager holds, by id, in creation order.
    static std::vector<NotificationChannelRecord> channels();
    static void reset();
};

}  // namespace engine::bridge
