// The component lifecycle contract: order of calls, activation, destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

// Where the probes write. It is a global because addComponent creates them without arguments; the
// fixture points it at its own log for the length of each test.
std::vector<std::string>* journal = nullptr;

// Writes a line for each lifecycle call. The tag is read when the call happens, so calls made
// before a test sets it are logged under the default "p".
struct Probe : ComponentOf<Probe> {
    std::string tag = "p";
    void awake() override { journal->push_back(tag + ".awake"); }
    void onEnable() override { journal->push_back(tag + ".enable"); }
    void start() override { journal->push_back(tag + ".start"); }
    void update() override { journal->push_back(tag + ".update"); }
    void onDisable() override { journal->push_back(tag + ".disable"); }
    void onDestroy() override { journal->push_back(tag + ".destroy"); }
    void onApplicationFocus(bool f) override { journal->push_back(tag + (f ? ".focus" : ".blur")); }
    void onApplicationPause(bool p) override { journal->push_back(tag + (p ? ".pause" : ".resume")); }
};

struct Quiet : ComponentOf<Quiet> {};

// Counts before it throws, so updates tells how often the engine called, not how often the call
// succeeded.
struct Thrower : ComponentOf<Thrower> {
    int updates = 0;
    void start() override { throw std::runtime_error("start broke"); }
    void update() override {
        ++updates;
        throw std::runtime_error("update broke");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    // On an active object outside buildScene, awake and onEnable have already run when
    // addComponent returns, so they are logged as "p" and not under the given tag. Tests that
    // compare the whole log clear it after this or add the probe under an inactive parent.
    Probe& probe(GameObject& o, const std::string& tag) {
        Probe& p = o.addComponent<Probe>();
        p.tag = tag;
        return p;
    }
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace

TEST_F(LifecycleTest, SceneBatchAwakesEverythingBeforeAnyStart) {
    // Inside the batch, awake waits until the whole function has run. The log shows this: the
    // lines carry the tags "a" and "b", which were set after the components were added.
    engine.buildScene([&] {
        GameObject& a = GameObject::create("a");
        // Fields are set after the component is added, as a scene does.
        Probe& pa = a.addComponent<Probe>();
        pa.tag = "a";
        GameObject& b = GameObject::create("b", &a);
        probe(b, "b");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    log.clear();
    engine.tick(0.016f);
    // All starts come before the first update, so an update can count on every component of the
    // scene having started.
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForTheirFirstActivation) {
    GameObject& root = GameObject::create("root");
    // Switched off before the child is attached, which holds back the child's awake.
    root.setActive(false);
    GameObject& child = GameObject::create("child", &root);
    probe(child, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    root.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.enable"}));
    root.setActive(false);
    root.setActive(true);
    // awake runs once in a component's life; later activations bring only disable and enable.
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.enable", "c.disable", "c.enable"}));
}

TEST_F(LifecycleTest, ChildInactiveSelfStaysInactiveWhenParentActivates) {
    GameObject& root = GameObject::create("root");
    GameObject& child = GameObject::create("child", &root);
    probe(child, "c");
    child.setActive(false);
    root.setActive(false);
    log.clear();
    // The child has its own flag off, so turning the parent on reaches it without a single call.
    root.setActive(true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, ComponentEnableFlagRunsEnableAndDisable) {
    GameObject& o = GameObject::create("o");
    Probe& p = probe(o, "p");
    log.clear();
    p.setEnabled(false);
    p.setEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.disable", "p.enable"}));
    // This frame uses up the start that was still waiting, so the empty log further down is due to
    // the disabled flag alone.
    engine.tick(0.016f);
    p.setEnabled(false);
    log.clear();
    engine.tick(0.016f);
    EXPECT_TRUE(log.empty()) << "a disabled component gets no frames";
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAndReferencesReadEmpty) {
    GameObject& o = GameObject::create("o");
    GameObject& kid = GameObject::create("kid", &o);
    Probe& p = probe(kid, "k");
    Ref<Probe> ref = &p;
    Ref<GameObject> objRef = &o;
    engine.tick(0.016f);
    log.clear();
    o.destroy();
    // Both calls are made inside destroy() itself, before the next frame, and disable comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"k.disable", "k.destroy"}));
    // The references read empty at once, while the memory is kept until the next tick. That is
    // what lets code still running in this frame finish.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_TRUE(engine.roots().empty());
    engine.tick(0.016f);  // memory freed here; nothing else is called
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(LifecycleTest, DestroyDuringUpdateWalkIsSafe) {
    struct Killer : ComponentOf<Killer> {
        Ref<GameObject> victim;
        void update() override {
            if (victim) victim->destroy();
        }
    };
    GameObject& a = GameObject::create("a");
    // The order of creation decides the order of updates, so b is destroyed while its own update
    // is still to come in the same frame. It must be skipped and get onDestroy just once.
    Killer& killer = a.addComponent<Killer>();  // updates before b's probe
    GameObject& b = GameObject::create("b");
    probe(b, "b");
    killer.victim = &b;
    engine.tick(0.016f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.destroy"), 1);
}

TEST_F(LifecycleTest, UpdatesAreOptIn) {
    GameObject& o = GameObject::create("o");
    Quiet& q = o.addComponent<Quiet>();
    Probe& p = o.addComponent<Probe>();
    // Quiet overrides nothing. A component without an update() of its own is left out of the frame
    // walk.
    EXPECT_FALSE(q.wantsUpdate());
    EXPECT_TRUE(p.wantsUpdate());
}

TEST_F(LifecycleTest, FocusAndPauseReachEveryLiveComponent) {
    GameObject& o = GameObject::create("o");
    probe(o, "p");
    log.clear();
    // Events are only queued here and delivered in the next tick, in the order they were pushed.
    engine.input().push(WindowEvent{WindowEvent::Type::FocusLost});
    engine.input().push(WindowEvent{WindowEvent::Type::Minimized});
    engine.tick(0.016f);
    // The same frame also logs start and update, so only a lower limit is checked. Blur and pause
    // being first shows that window events are handled before the frame's starts.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "p.blur");
    EXPECT_EQ(log[1], "p.pause");
}

TEST_F(LifecycleTest, AnExceptionEndsThatCallOnlyWithOneErrorLine) {
    LogCapture cap;
    GameObject& o = GameObject::create("broken thing");
    Thrower& t = o.addComponent<Thrower>();
    probe(o, "p");
    engine.tick(0.016f);
    engine.tick(0.016f);
    EXPECT_EQ(t.updates, 2) << "the engine keeps calling after a throw";
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.update"), 2) << "the frame goes on";
    auto lines = cap.lines();
    // start is not tried again after it throws, and update is still called on both frames, which
    // makes 1 + 2 = 3.
    ASSERT_EQ(cap.errorCount(), 3);  // one start and two updates
    // The line names the object as well as the exception's text, so a fault can be found in a
    // large scene.
    EXPECT_NE(lines[0].text.find("broken thing"), std::string::npos);
    EXPECT_NE(lines[0].text.find("start broke"), std::string::npos);
}

TEST_F(LifecycleTest, ObjectsThatSurviveSceneLoadsAreKept) {
    engine.registerScene("one", [] {
        GameObject& keep = GameObject::create("keeper");
        keep.dontDestroyOnLoad();
        GameObject::create("plain");
    });
    engine.registerScene("two", [] { GameObject::create("fresh"); });
    engine.loadScene("one");
    ASSERT_EQ(engine.roots().size(), 2u);
    engine.loadScene("two");
    std::vector<std::string> names;
    for (auto* r : engine.roots()) names.push_back(r->name());
    // "plain" went away with scene one. The kept object comes before those the new scene creates.
    EXPECT_EQ(names, (std::vector<std::string>{"keeper", "fresh"}));
    EXPECT_EQ(engine.sceneName(), "two");
}

TEST_F(LifecycleTest, BackgroundSceneLoadReportsDone) {
    engine.registerScene("game", [] { GameObject::create("board"); });
    struct Starter : ComponentOf<Starter> {
        std::shared_ptr<SceneLoadOperation> op;
        void update() override {
            // Asked for only once, as later frames find op already set.
            if (!op) op = Engine::current().loadSceneAsync("game");
        }
    };
    Starter& s = GameObject::create("loader").addComponent<Starter>();
    engine.tick(0.016f);
    // Copied out before the second frame, because the load destroys the loader object and s with
    // it. The shared pointer keeps the operation readable.
    auto op = s.op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone()) << "the load ends at the end of the next frame";
    engine.tick(0.016f);
    EXPECT_TRUE(op->isDone());
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0]->name(), "board");
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneIsLoggedAndChangesNothing) {
    LogCapture cap;
    GameObject::create("stays");
    // The scene is looked up before anything is torn down, so a wrong name leaves the running one
    // in place.
    engine.loadScene("nowhere");
    EXPECT_EQ(engine.roots().size(), 1u);
    EXPECT_TRUE(cap.contains("nowhere"));
}

TEST_F(LifecycleTest, FindsComponentsOfAType) {
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b");
    Probe& pa = probe(a, "a");
    Probe& pb = probe(b, "b");
    b.setActive(false);
    EXPECT_EQ(engine.findObjectOfType<Probe>(), &pa);
    // b is inactive and is left out unless true is passed.
    EXPECT_EQ(engine.findObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<Probe>(true).size(), 2u);
    pa.gameObject().destroy();
    // A destroyed component is no longer found even though no tick has run since.
    EXPECT_EQ(engine.findObjectOfType<Probe>(true), &pb);
    EXPECT_EQ(engine.findObjectOfType<Quiet>(true), nullptr);
}

TEST_F(LifecycleTest, PostedWorkFromAnotherThreadRunsOnTheNextFrame) {
    int ran = 0;
    std::thread worker([&] { engine.post([&] { ++ran; }); });
    // Joining first means the work has surely been posted, so ran still being 0 shows that post
    // only queues it. It also keeps two threads from touching ran at once.
    worker.join();
    EXPECT_EQ(ran, 0);
    engine.tick(0.016f);
    EXPECT_EQ(ran, 1);
}
