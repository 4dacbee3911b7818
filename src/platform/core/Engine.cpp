/*
 * Drives a tree of game objects frame by frame, holding the queues that carry work from one frame
 * to the next. Roots own the objects, while the component and updater lists hold plain pointers
 * into that tree, so destruction only marks an object and freeDestroyed() removes the pointers
 * before the memory goes. Routines and timers are likewise flagged first and swept at the end of
 * their own pass, which lets callbacks stop or cancel them in the middle of a walk. Lifecycle
 * calls, updates, routines and systems go through guard(), so one that throws does not end the
 * frame. tick() ties the passes together, and nextWakeIn() reads the same queues to tell how long
 * the next tick can wait.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/core/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine() : previous_(current_) { current_ = this; }

Engine::~Engine() {
    // Tear the scene down while this engine is still current, so that
    // components being freed can still reach it.
    Engine* saved = current_;
    current_ = this;
    routines_.clear();
    timers_.clear();
    // These lists don't own their components. They are emptied before roots_ frees the objects, so
    // a destructor that searches for components finds none instead of a freed one. Services go
    // last because those destructors may still ask for them.
    components_.clear();
    updaters_.clear();
    roots_.clear();
    services_.clear();
    // Engines nest: if this one was current, the engine it displaced takes over again, otherwise
    // the current one stays.
    current_ = saved == this ? previous_ : saved;
}

Engine& Engine::current() {
    if (!current_) throw std::logic_error("no engine is running");
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

std::string Engine::describe(const Object* object) {
    if (!object) return "(none)";
    if (auto* c = dynamic_cast<const Component*>(object)) return "'" + c->name() + "' (" + c->typeName() + ")";
    if (auto* g = dynamic_cast<const GameObject*>(object)) return "'" + g->name() + "'";
    return "(object)";
}

bool Engine::guard(const std::string& what, const Object* where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::error(what + " failed on " + describe(where) + ": " + e.what());
    } catch (...) {
        Log::error(what + " failed on " + describe(where) + ": unknown exception");
    }
    return false;
}

void Engine::addRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

void Engine::registerComponent(Component* c) {
    components_.push_back(c);
    // wantsUpdate() is asked once, here, so updaters_ stays a subset of components_ in the same
    // order.
    if (c->wantsUpdate()) updaters_.push_back(c);
}

void Engine::runAwake(Component& c) {
    if (c.awoken_ || !c.alive()) return;
    // Set before the call, so an activation caused by awake() itself can't run it a second time.
    // An awake that throws still counts as done.
    c.awoken_ = true;
    guard("awake", &c, [&] { c.awake(); });
    // Checked afresh because awake() may have destroyed, disabled or deactivated the component, or
    // already brought about its onEnable.
    if (c.alive() && c.enabled_ && !c.enableCalled_ && c.owner_->activeInHierarchy()) {
        c.enableCalled_ = true;
        guard("onEnable", &c, [&] { c.onEnable(); });
        queueStart(c);
    }
}

void Engine::queueStart(Component& c) {
    // started_ is not reset here, so enabling a component again later does not start it twice;
    // startQueued_ keeps it from being queued twice before the next frame.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void Engine::buildScene(const std::function<void()>& build) {
    ++batchDepth_;
    bool ok = guard("scene building", nullptr, build);
    --batchDepth_;
    (void)ok;
    // Only the outermost batch wakes components; a nested one leaves its own in batchAwake_ for
    // it. If the builder throws, whatever it had built by then is still awoken.
    if (batchDepth_ > 0) return;
    std::vector<Ref<Component>> pending;
    pending.swap(batchAwake_);
    std::sort(pending.begin(), pending.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        // A component destroyed during the build counts as 0, which sorts it to the front, and the
        // loop below skips it.
        unsigned long long sa = a ? a->serial_ : 0, sb = b ? b->serial_ : 0;
        return sa < sb;
    });
    for (auto& ref : pending)
        if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) runAwake(*c);
}

void Engine::registerScene(const std::string& name, std::function<void()> builder) {
    scenes_[name] = std::move(builder);
}

void Engine::loadScene(const std::string& name) {
    if (inFrame_)
        pendingScene_ = name;
    else
        doLoadScene(name);
}

std::shared_ptr<SceneLoadOperation> Engine::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    // Compared with frame_ at the end of tick(). Asked for between frames at frame 5, the load
    // happens in frame 6; asked for during frame 6, it waits for frame 7, since 6 < 6 is false.
    op->startFrame_ = frame_;
    asyncLoads_.push_back(op);
    return op;
}

void Engine::doLoadScene(std::string name) {
    auto it = scenes_.find(name);
    // Looked up before anything is destroyed, so an unknown name leaves the running scene as it
    // was.
    if (it == scenes_.end()) {
        Log::error("scene loading failed: no scene named '" + name + "'");
        return;
    }
    for (auto& root : roots_)
        if (root->alive() && !root->survives_) root->destroy();
    // The old objects are freed before the builder runs, so searches made while building don't
    // meet them.
    freeDestroyed();
    sceneName_ = name;
    buildScene(it->second);
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (r->alive()) out.push_back(r.get());
    return out;
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) r->walk([&](const GameObject& o) { out.push_back(const_cast<GameObject*>(&o)); });
    return out;
}

void Engine::destroyAfter(GameObject& object, float seconds) {
    Timer t;
    t.target = &object;
    t.at = time_ + seconds;
    addTimer(std::move(t));
}

int Engine::addSystem(Phase phase, std::function<void()> fn, std::function<double()> nextWake) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(fn), std::move(nextWake)});
    return id;
}

void Engine::removeSystem(int id) {
    std::erase_if(systems_, [&](const System& s) { return s.id == id; });
}

void Engine::post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.push_back(std::move(fn));
    }
    // Called after postMutex_ is released, so the wake handler never runs under that lock.
    wake();
}

void Engine::setWakeHandler(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wakeHandler_ = std::move(fn);
}

void Engine::wake() {
    // The handler runs with this lock held, so it must not call wake(), post() or setWakeHandler()
    // itself.
    std::lock_guard<std::mutex> lock(wakeMutex_);
    if (wakeHandler_) wakeHandler_();
}

double Engine::nextWakeIn() const {
    if (quit_ || needsFree_ || !startQueue_.empty() || !pendingScene_.empty() || !asyncLoads_.empty() ||
        input_.hasQueued())
        return 0;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (!posted_.empty()) return 0;
    }
    for (Component* c : updaters_)
        if (c->alive() && c->started_ && c->isActiveAndEnabled() && c->needsFrames()) return 0;
    double at = kForever;
    for (const auto& r : routines_) {
        const Component* owner = r->owner.get();
        if (!*r->running || !owner || !owner->gameObject().activeInHierarchy()) continue;
        at = std::min(at, r->routine.wakeAt());
    }
    // A timer whose owner is inactive waits for it to come back, which some
    // other frame's work does.
    for (const Timer& t : timers_) {
        if (t.cancelled) continue;
        if (t.owner && !t.owner->isActiveAndEnabled()) continue;
        at = std::min(at, t.at);
    }
    // Overdue work gives 0, not a negative wait. At time 10, a timer due at 10.5 and a routine due
    // at 12 give 0.5; a system answering 0.2 then lowers that to 0.2.
    double in = at == kForever ? kForever : std::max(0.0, at - time_);
    for (const System& s : systems_) {
        if (!s.nextWake || in <= 0) continue;
        double wait = 0;
        // A nextWake that throws is logged and leaves the wait unchanged.
        if (guard("engine system", nullptr, [&] { wait = s.nextWake(); })) in = std::min(in, std::max(0.0, wait));
    }
    return in;
}

void Engine::broadcastFocus(bool focused) {
    // Handlers may create or destroy components, so the walk uses references taken beforehand.
    // Disabled components are called too, as long as they have been awoken.
    std::vector<Ref<Component>> snapshot(components_.begin(), components_.end());
    for (auto& ref : snapshot)
        if (Component* c = ref.get(); c && c->awoken_)
            guard("onApplicationFocus", c, [&] { c->onApplicationFocus(focused); });
}

void Engine::broadcastPause(bool paused) {
    std::vector<Ref<Component>> snapshot(components_.begin(), components_.end());
    for (auto& ref : snapshot)
        if (Component* c = ref.get(); c && c->awoken_)
            guard("onApplicationPause", c, [&] { c->onApplicationPause(paused); });
}

RoutineHandle Engine::addRoutine(Component& owner, Routine routine) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = &owner;
    entry->routine = std::move(routine);
    entry->running = std::make_shared<bool>(true);
    RoutineHandle handle(entry->running);
    if (!owner.gameObject().activeInHierarchy()) {
        // Like a routine started on an inactive object: it never runs.
        *entry->running = false;
        return handle;
    }
    RoutineEntry* raw = entry.get();
    // Stored before its first run, so stopRoutinesOf() can find it even from inside that run. The
    // entry is a separate allocation, so `raw` stays valid if the routine starts others and the
    // list grows.
    routines_.push_back(std::move(entry));
    // The routine runs at once up to its first wait.
    bool ok = guard("routine", &owner, [&] { raw->routine.resume(); });
    if (!ok || raw->routine.done()) *raw->running = false;
    return handle;
}

void Engine::stopRoutinesOf(const Component& owner) {
    // Only the flag changes, because this may be called from within a routine; runRoutines()
    // erases the entry.
    for (auto& r : routines_)
        if (r->owner.get() == &owner) *r->running = false;
}

void Engine::addTimer(Timer timer) { timers_.push_back(std::move(timer)); }

void Engine::cancelTimersOf(const Component& owner) {
    for (auto& t : timers_)
        if (t.owner.get() == &owner) t.cancelled = true;
}

void Engine::runSystems(Phase phase) {
    // A copy, so a system may add or remove systems while it runs. One removed during its phase
    // can still run once more in that pass.
    std::vector<System> snapshot = systems_;
    for (auto& s : snapshot)
        if (s.phase == phase) guard("engine system", nullptr, s.fn);
}

void Engine::runStarts() {
    // Starts queued while starting (new components) run in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared even when the component turns out to be inactive: it leaves the queue unstarted,
        // and its next enabling can queue it again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        guard("start", c, [&] { c->start(); });
    }
    startQueue_.clear();
}

void Engine::runUpdates() {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(updaters_.size());
    for (Component* c : updaters_)
        if (c->alive()) snapshot.emplace_back(c);
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        // Tested just before each call, since an earlier update in this pass may have destroyed or
        // disabled the component. Without started_, an update could come before start().
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        guard("update", c, [&] { c->update(); });
    }
}

void Engine::runRoutines() {
    // Fixed up front: a routine started during this pass has already run to its first wait and is
    // next looked at in the following frame.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* r = routines_[i].get();
        Component* owner = r->owner.get();
        // Deactivating the owner's object ends a routine for good, whereas a timer below is kept
        // until its owner is active again.
        if (!*r->running || !owner || !owner->gameObject().activeInHierarchy()) {
            *r->running = false;
            continue;
        }
        bool ready = false;
        // If the check throws, ready stays false and the routine is asked again next frame; a
        // throw from resume() ends it.
        guard("routine", owner, [&] { ready = r->routine.ready(time_); });
        if (!ready) continue;
        bool ok = guard("routine", owner, [&] { r->routine.resume(); });
        if (!ok || r->routine.done()) *r->running = false;
    }
    std::erase_if(routines_, [](auto& r) { return !*r->running; });

    std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        // The small margin absorbs rounding in the summed frame times: at 0.9999995 a timer due at
        // 1.0 fires now, not a frame late.
        if (timers_[i].cancelled || time_ + 1e-6 < timers_[i].at) continue;
        if (timers_[i].owner) {
            Component* owner = timers_[i].owner.get();
            if (!owner || !owner->isActiveAndEnabled()) {
                if (!owner) timers_[i].cancelled = true;
                continue;
            }
            // Copied because the callback may add timers, which can move the list's elements while
            // it runs.
            std::function<void()> fn = timers_[i].fn;
            if (timers_[i].period > 0)
                timers_[i].at += timers_[i].period;
            else
                timers_[i].cancelled = true;
            guard("timer", owner, fn);
        } else {
            timers_[i].cancelled = true;
            if (GameObject* target = timers_[i].target.get()) target->destroy();
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Engine::handleWindowEvents() {
    for (const InputEvent& event : input_.frameEvents()) {
        auto* w = std::get_if<WindowEvent>(&event);
        if (!w) continue;
        switch (w->type) {
            case WindowEvent::Type::FocusLost:
                broadcastFocus(false);
                break;
            case WindowEvent::Type::FocusGained:
                broadcastFocus(true);
                break;
            case WindowEvent::Type::Minimized:
                broadcastPause(true);
                break;
            case WindowEvent::Type::Restored:
                broadcastPause(false);
                break;
            case WindowEvent::Type::Resized:
                screen_.width = w->width;
                screen_.height = w->height;
                break;
            case WindowEvent::Type::Quit:
                quit_ = true;
                break;
        }
    }
}

void Engine::freeDestroyed() {
    if (!needsFree_) return;
    // Cleared first, so a destruction marked while objects are being freed is kept for the next
    // call.
    needsFree_ = false;
    std::erase_if(components_, [](Component* c) { return !c->alive(); });
    std::erase_if(updaters_, [](Component* c) { return !c->alive(); });
    std::erase_if(roots_, [](auto& r) { return !r->alive(); });
    for (auto& r : roots_) r->freeDestroyed();
}

void Engine::tick(float deltaSeconds) {
    Engine* saved = current_;
    current_ = this;
    inFrame_ = true;
    delta_ = deltaSeconds;
    time_ += deltaSeconds;
    ++frame_;

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // Taken out under the lock and run without it, so posted work may post again; that new
        // work waits for the next frame.
        posted.swap(posted_);
    }
    for (auto& fn : posted) guard("posted work", nullptr, fn);

    input_.beginFrame();
    handleWindowEvents();
    runStarts();
    runSystems(Phase::Input);
    runUpdates();
    runRoutines();
    runSystems(Phase::Late);

    inFrame_ = false;
    // Nothing is freed earlier in the frame, so pointers held by the walks above stay valid even
    // after a destroy().
    freeDestroyed();
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        doLoadScene(name);
    }
    std::vector<std::shared_ptr<SceneLoadOperation>> loads;
    for (auto& op : asyncLoads_) {
        if (op->startFrame_ < frame_) {
            doLoadScene(op->name_);
            // Also set when the name was unknown, which doLoadScene() only logs.
            op->done_ = true;
        } else {
            loads.push_back(op);
        }
    }
    asyncLoads_.swap(loads);
    // Comes after the loads, so a new scene is rendered in the frame that loaded it, before its
    // start() calls, which wait for the next tick.
    runSystems(Phase::Render);
    current_ = saved;
}

}  // namespace engine
