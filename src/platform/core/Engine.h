// The engine: owns the scene, drives frames, loads scenes by name, runs
// routines and timers, and hands work from other threads to the main thread.
//
// One frame, tick(dt):
//   1. time advances by dt (time is an input: nothing reads a clock here)
//   2. work posted from other threads runs
//   3. input is folded in; window events become focus and pause calls
//   4. pending start() calls run, in creation order
//   5. Input-phase systems (the UI's event system)
//   6. update() on every active, enabled component that wants it
//   7. routines and timers whose wait is over resume
//   8. Late-phase systems (tweens, animation, layout)
//   9. destroyed objects are freed; a requested scene load happens
//  10. Render-phase systems
// Structural changes made during a walk (new objects, re-parenting,
// destruction) never disturb it: every walk works on a snapshot.
//
// Between frames nextWakeIn() tells the driver how long nothing needs a
// frame, so that a still screen costs nothing: the driver blocks that long,
// or until input arrives or wake() is called (post() calls it).
//
// Exactly one Engine is current at a time (tests make their own).
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Routine.h"
#include "platform/core/Screen.h"

namespace engine {

class SceneLoadOperation {
public:
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class Engine;
    std::string name_;
    bool done_ = false;
    long long startFrame_ = 0;
};

class Engine {
public:
    enum class Phase { Input, Late, Render };

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    void tick(float deltaSeconds);
    double time() const { return time_; }
    float deltaTime() const { return delta_; }
    long long frameCount() const { return frame_; }
    bool inFrame() const { return inFrame_; }

    // Scenes. A builder creates the scene's objects; the engine then runs
    // every awake/onEnable, in creation order, before any start.
    void registerScene(const std::string& name, std::function<void()> builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Replaces every object that does not survive scene loads. Inside a frame
    // it happens at the end of the frame; outside one, at once.
    void loadScene(const std::string& name);
    // The load happens at the end of the next frame; the operation then reports done.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);
    // True while a scene load or start() calls wait for a frame to happen in:
    // one-off work, not animation, which a paced loop need not hold back.
    bool setupPending() const { return !pendingScene_.empty() || !asyncLoads_.empty() || !startQueue_.empty(); }
    const std::string& sceneName() const { return sceneName_; }
    // Runs `build` as a scene batch: awake and onEnable wait until it returns.
    void buildScene(const std::function<void()>& build);

    // Objects.
    std::vector<GameObject*> roots() const;
    // Every live object, in a scene or not, active or not, in tree order.
    std::vector<GameObject*> allObjects() const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c->alive() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c->alive() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    void destroyAfter(GameObject& object, float seconds);

    // Systems run in their phase in the order added; answers an id for
    // removeSystem. `nextWake` answers, between frames, the seconds until the
    // system next has work (0: the next frame; kForever: none); a system
    // without it only reacts to what other pieces do in a frame.
    int addSystem(Phase phase, std::function<void()> fn, std::function<double()> nextWake = {});
    void removeSystem(int id);

    // Thread-safe: runs fn on the main thread at the start of the next frame,
    // and wakes a driver that waits between frames.
    void post(std::function<void()> fn);

    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // Seconds until the next frame has something to do when no input comes:
    // 0 while posted work, a start, a scene load, a component's update, a
    // routine waiting on a frame or a condition, or a system (a tween, an
    // animation) needs it; the time left of the earliest routine wait, timer
    // or system's own moment otherwise; kForever when nothing is scheduled.
    double nextWakeIn() const;
    // The driver's way to end its wait between frames early. Set it before
    // other threads may call wake(); it runs on the waking thread.
    void setWakeHandler(std::function<void()> fn);
    // Thread-safe (but not from a signal handler): the driver's wait ends and
    // the next frame starts.
    void wake();

    void broadcastFocus(bool focused);
    void broadcastPause(bool paused);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Engine-wide services of the engine layer (the UI's drawing, the tweens):
    // one instance per type, made on first use, freed with the engine after
    // its scene, so every test's engine starts with fresh ones.
    template <class T>
    T& service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        auto made = std::make_shared<T>();
        T& ref = *made;
        services_[std::type_index(typeid(T))] = std::move(made);
        return ref;
    }
    template <class T>
    T* findService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    Input& input() { return input_; }
    Screen& screen() { return screen_; }

    // Runs fn; an exception becomes one error line naming `what` and the
    // object, and is swallowed. Answers false when fn threw.
    static bool guard(const std::string& what, const Object* where, const std::function<void()>& fn);
    static std::string describe(const Object* object);

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
        std::shared_ptr<bool> running;
    };
    struct Timer {
        Ref<Component> owner;  // empty owner: a plain timer (delayed destruction)
        Ref<GameObject> target;
        std::function<void()> fn;
        double at = 0;
        float period = 0;
        bool cancelled = false;
    };
    struct System {
        int id;
        Phase phase;
        std::function<void()> fn;
        std::function<double()> nextWake;
    };

    void addRoot(std::unique_ptr<GameObject> object);
    std::vector<std::unique_ptr<GameObject>>& rootList() { return roots_; }
    void registerComponent(Component* c);
    void runAwake(Component& c);
    void queueStart(Component& c);
    void markDirtyTree() { needsFree_ = true; }
    void freeDestroyed();
    // By value: the name may live in a component that the load destroys.
    void doLoadScene(std::string name);
    void runSystems(Phase phase);
    void runStarts();
    void runUpdates();
    void runRoutines();
    void handleWindowEvents();
    RoutineHandle addRoutine(Component& owner, Routine routine);
    void stopRoutinesOf(const Component& owner);
    void addTimer(Timer timer);
    void cancelTimersOf(const Component& owner);

    static Engine* current_;
    Engine* previous_ = nullptr;

    double time_ = 0;
    float delta_ = 0;
    long long frame_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    // The components with an update(), in the same order: the per-frame walks
    // need not pass the hundreds without one.
    std::vector<Component*> updaters_;
    unsigned long long nextSerial_ = 1;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batchAwake_;
    std::vector<Ref<Component>> startQueue_;
    bool needsFree_ = false;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<Timer> timers_;
    std::vector<System> systems_;
    int nextSystemId_ = 1;

    std::map<std::string, std::function<void()>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;

    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::mutex wakeMutex_;
    std::function<void()> wakeHandler_;

    Input input_;
    Screen screen_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
};

// Shorthands for game code.
namespace Time {
inline float deltaTime() { return Engine::current().deltaTime(); }
inline double time() { return Engine::current().time(); }
inline long long frameCount() { return Engine::current().frameCount(); }
}  // namespace Time

}  // namespace engine
