// The loading scene's loader and the small scene and developer tools.
#include <gtest/gtest.h>

#include <regex>

#include "scenes/AnimatedLoadingScript.h"
#include "devtools/CanvasEnforcer.h"
#include "devtools/CanvasRefresher.h"
#include "devtools/Instantiate.h"
#include "scenes/LOADDELOAD.h"
#include "devtools/ObjectFinder.h"
#include "devtools/SceneLoader.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// Counts the switches between shown and hidden. Being added to an active object already counts as
// one enable.
struct EnableCounter : ComponentOf<EnableCounter> {
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};
}  // namespace

TEST(SceneUtilitiesTest, LoaderWaitsThenReplacesTheSceneInTheBackground) {
    Engine engine;
    engine.registerScene("Loading", [] { GameObject::create("loader").addComponent<LOADDELOAD>(); });
    engine.registerScene("FullGameStd", [] { GameObject::create("game"); });
    engine.loadScene("Loading");
    // 0.2 s at 0.05 s a frame: nothing happens in the first three frames.
    for (int i = 0; i < 3; ++i) engine.tick(0.05f);
    // Only 0.15 s have passed, so the wait is not over and the old scene must still be current.
    EXPECT_EQ(engine.sceneName(), "Loading");
    // One frame completes the wait; the others leave room for the background load to finish and
    // take over.
    for (int i = 0; i < 4; ++i) engine.tick(0.05f);
    EXPECT_EQ(engine.sceneName(), "FullGameStd");
    // A single root shows that the new scene replaced the loading scene, loader included, and was
    // not added beside it.
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0]->name(), "game");
}

TEST(SceneUtilitiesTest, SceneLoaderLoadsItsScene) {
    Engine engine;
    engine.registerScene("Other", [] { GameObject::create("other"); });
    SceneLoader& s = GameObject::create("button").addComponent<SceneLoader>();
    s.SceneToLoad = "Other";
    s.Load();
    // No tick is needed: the scene has changed by the time Load() returns.
    EXPECT_EQ(engine.sceneName(), "Other");
}

TEST(SceneUtilitiesTest, EnforcerNudgesAndRefresherReshows) {
    Engine engine;
    GameObject& canvas = GameObject::create("canvas");
    canvas.addComponent<CanvasEnforcer>();
    GameObject& panel = GameObject::create("panel");
    EnableCounter& counter = panel.addComponent<EnableCounter>();
    CanvasRefresher& r = GameObject::create("refresher").addComponent<CanvasRefresher>();
    r.canvasObjectsToRefresh = {&panel};
    // Runs in the same tick as the filled one, so a refresher that cannot cope with an empty list
    // would break this test.
    GameObject::create("empty").addComponent<CanvasRefresher>();  // an empty list does nothing
    engine.tick(1 / 60.f);
    // One tick moves the canvas by a hundredth on both axes.
    EXPECT_FLOAT_EQ(canvas.localPosition().x, 0.01f);
    EXPECT_FLOAT_EQ(canvas.localPosition().y, 0.01f);
    EXPECT_EQ(counter.disables, 1);
    // One enable from adding the counter and one from the refresher switching the panel off and
    // on, hence two enables against one disable.
    EXPECT_EQ(counter.enables, 2);
    EXPECT_TRUE(panel.activeSelf());
}

TEST(SceneUtilitiesTest, InstantiateCopiesAndLogsEvenForZero) {
    Engine engine;
    LogCapture cap;
    GameObject& tmpl = GameObject::create("template");
    // The template and the host stand at different places, so a copy that kept its place on screen
    // could be told from one that kept its local position.
    tmpl.rect().anchoredPosition = {5, 6};
    GameObject& host = GameObject::create("host");
    host.rect().anchoredPosition = {100, 100};
    Instantiate& inst = host.addComponent<Instantiate>();
    inst.sourceTemplate = &tmpl;
    // With zero copies the run still takes place: go is cleared and the timing line is logged.
    inst.number = 0;
    inst.go = true;
    engine.tick(1 / 60.f);
    EXPECT_FALSE(inst.go);
    EXPECT_EQ(host.childCount(), 0);
    // The time taken varies, so only its digits are left open. The rest, including the spelling,
    // has to match the logged text exactly.
    std::regex line("instantiated 0 objects in: \\d+ milisecs");
    ASSERT_EQ(cap.texts().size(), 1u);
    EXPECT_TRUE(std::regex_match(cap.texts()[0], line)) << cap.texts()[0];

    inst.number = 3;
    inst.go = true;  // ticking go again runs again
    engine.tick(1 / 60.f);
    // The earlier run added none, so the three children all come from this second run.
    ASSERT_EQ(host.childCount(), 3);
    EXPECT_EQ(host.child(0).rect().anchoredPosition, (Vec2{5, 6})) << "the local placement applies under the host";
}

TEST(SceneUtilitiesTest, ObjectFinderListsEveryObjectByName) {
    Engine engine;
    GameObject& b = GameObject::create("b");
    GameObject& a1 = GameObject::create("a");
    // Made under b and then hidden, to show that the search goes below the roots and includes
    // inactive objects.
    GameObject& hidden = GameObject::create("c", &b);
    hidden.setActive(false);
    GameObject& a2 = GameObject::create("a", &b);
    ObjectFinder& f = GameObject::create("finder").addComponent<ObjectFinder>();
    f.go = true;
    engine.tick(1 / 60.f);
    std::vector<GameObject*> got;
    // Pointers are compared because two objects share the name "a"; names alone could not show
    // which of them comes first. Equal names keep their tree order, and the finder lists itself as
    // well.
    for (auto& r : f.objects) got.push_back(r.get());
    // Tree order is b, c, a2, a, finder: the "a" under b comes first.
    EXPECT_EQ(got, (std::vector<GameObject*>{&a2, &a1, &b, &hidden, &f.gameObject()}));
}

TEST(SceneUtilitiesTest, LoadingLabelCyclesOneToThreeDots) {
    Engine engine;
    GameObject& o = GameObject::create("label");
    engine::Text& text = o.addComponent<engine::Text>();
    AnimatedLoadingScript& s = o.addComponent<AnimatedLoadingScript>();
    s.loadingText = &text;
    std::vector<std::string> seen;
    // Calling UpdateText() directly leaves time out of it. The fourth call shows the wrap from
    // three dots back to one.
    for (int i = 0; i < 4; ++i) {
        s.UpdateText();
        seen.push_back(text.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING.", "LOADING..", "LOADING...", "LOADING."}));

    // On its own schedule: at once, then every period.
    AnimatedLoadingScript& timed = GameObject::create("timed").addComponent<AnimatedLoadingScript>();
    engine::Text& t2 = timed.gameObject().addComponent<engine::Text>();
    // The label is set after the component was added but before the first tick, which is soon
    // enough because the text is first updated during that tick.
    timed.loadingText = &t2;
    // A quarter of the period is an exact division in binary floating point, so four ticks add up
    // to one period without the step itself being rounded.
    const float frame = AnimatedLoadingScript::kPeriod / 4;
    engine.tick(frame);
    EXPECT_EQ(t2.text, "LOADING.");
    // The first update came in the first tick, so four more quarters bring the second one, and the
    // next four the third.
    for (int i = 0; i < 4; ++i) engine.tick(frame);
    EXPECT_EQ(t2.text, "LOADING..");
    for (int i = 0; i < 4; ++i) engine.tick(frame);
    EXPECT_EQ(t2.text, "LOADING...");
}
