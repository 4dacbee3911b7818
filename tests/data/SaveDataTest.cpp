// Typed settings over the preference store, and the single-instance base.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/Persistent.h"
#include "data/SaveData.h"
#include "data/TestStorage.h"
#include "platform/core/Engine.h"

using Varnox::Utils::SaveData;

namespace {

// Records the stores that reach the virtual operation.
struct RecordingSaveData : SaveData {
    // Keys in the order they were stored. The kinds are not kept here; the tests check those
    // through the preference store.
    std::vector<std::string> stored;

protected:
    // Notes the key, then passes the call on. Without the base call the preferences would stay
    // empty and the checks on stored defaults would fail.
    void SetKeyValue(const std::string& key, Varnox::Utils::ValueSlot value) override {
        stored.push_back(key);
        SaveData::SetKeyValue(key, value);
    }
};

// A type outside the supported kinds. Its starting 5 differs from the 1 offered as default, so an
// unwanted write would show.
struct Unsupported {
    int x = 5;
};

}  // namespace

TEST(SaveDataTest, AMissingKeyReadsItsDefaultAndStoresIt) {
    TestStorage storage;
    RecordingSaveData data;
    // The variables start at values that are neither the default nor a likely zero, so a match
    // proves that GetKey assigned them.
    std::int32_t on = -1;
    float volume = -1;
    std::string name = "before";
    data.GetKey("MUSIC_ON", on, 1);
    data.GetKey("MUSIC_VOLUME", volume, 0.3f);
    data.GetKey("Language", name, "German");
    EXPECT_EQ(on, 1);
    EXPECT_FLOAT_EQ(volume, 0.3f);
    EXPECT_EQ(name, "German");
    // The defaults went through the overridable store, with their kinds.
    EXPECT_EQ(data.stored, (std::vector<std::string>{"MUSIC_ON", "MUSIC_VOLUME", "Language"}));
    // Each value is read back with the getter of its own kind, which shows that an int, a float
    // and a string were stored as such.
    EXPECT_EQ(storage.prefs().getInt("MUSIC_ON"), 1);
    EXPECT_FLOAT_EQ(storage.prefs().getFloat("MUSIC_VOLUME"), 0.3f);
    EXPECT_EQ(storage.prefs().getString("Language"), "German");
}

TEST(SaveDataTest, AStoredValueWinsOverTheDefaultAndIsNotWrittenAgain) {
    TestStorage storage;
    // Zero, 0.0 and the empty string are real settings here: sound off, silent, no language.
    // GetKey must therefore go by whether the key exists, not by whether its value looks empty.
    storage.prefs().setInt("SOUND_ON", 0);
    storage.prefs().setFloat("SOUND_VOLUME", 0.0f);
    storage.prefs().setString("Language", "");
    RecordingSaveData data;
    std::int32_t on = -1;
    float volume = -1;
    std::string name = "before";
    data.GetKey("SOUND_ON", on, 1);
    data.GetKey("SOUND_VOLUME", volume, 1.0f);
    data.GetKey("Language", name, "English");
    EXPECT_EQ(on, 0);
    EXPECT_FLOAT_EQ(volume, 0.0f);
    EXPECT_EQ(name, "");
    // Reading an existing key must not store it again, or each read would cause a needless write.
    EXPECT_TRUE(data.stored.empty());
}

TEST(SaveDataTest, SetKeyStoresWithTheKindOfItsType) {
    TestStorage storage;
    SaveData data;
    data.SetKey("MUSIC_ON", std::int32_t{0});
    data.SetKey("MUSIC_VOLUME", 0.75f);
    data.SetKey("Language", std::string("French"));
    EXPECT_EQ(storage.prefs().getInt("MUSIC_ON"), 0);
    // Reading back 0 does not by itself prove that something was stored, so the key's presence is
    // checked too.
    EXPECT_TRUE(storage.prefs().hasKey("MUSIC_ON"));
    EXPECT_FLOAT_EQ(storage.prefs().getFloat("MUSIC_VOLUME"), 0.75f);
    EXPECT_EQ(storage.prefs().getString("Language"), "French");
}

TEST(SaveDataTest, OtherTypesReadAndStoreNothing) {
    TestStorage storage;
    SaveData data;
    // Each variable starts at a value other than the default passed below, for example 2.5 against
    // 9.0, so an untouched variable can be told from one that received its default.
    double d = 2.5;
    bool b = true;
    std::int64_t big = 7;
    Unsupported u;
    data.GetKey("double", d, 9.0);
    data.GetKey("bool", b, false);
    data.GetKey("big", big, std::int64_t{1});
    data.GetKey("struct", u, Unsupported{1});
    data.SetKey("double", 1.0);
    data.SetKey("bool", true);
    data.SetKey("big", std::int64_t{3});
    data.SetKey("struct", u);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(big, 7);
    EXPECT_EQ(u.x, 5);
    for (const char* key : {"double", "bool", "big", "struct"}) EXPECT_FALSE(storage.prefs().hasKey(key)) << key;
    // Checking the four keys would miss a store under some other name; the pending flag covers the
    // whole store.
    EXPECT_FALSE(storage.prefs().hasPendingChanges());
}

namespace {

// A minimal single-instance component. The base step runs first because it settles which component
// is the instance; only then can isInstance() keep a duplicate from doing the creation work.
struct Keeper : Varnox::Utils::Persistent<Keeper> {
    int ownCreationWork = 0;
    void awake() override {
        Persistent::awake();
        if (isInstance()) ++ownCreationWork;
    }
};

}  // namespace

TEST(PersistentTest, TheFirstInstanceWinsAndSurvivesSceneLoads) {
    engine::Engine engine;
    // These references live outside the scene function so that the test can ask, after the load,
    // whether the objects still exist. A reference to a destroyed object tests false.
    engine::Ref<engine::GameObject> second, secondChild;
    engine.registerScene("Next", [&] {
        second = &engine::GameObject::create("second");
        // The child shows that a losing duplicate takes its whole object tree with it, not just
        // the component.
        secondChild = &engine::GameObject::create("child", second.get());
        second->addComponent<Keeper>();
    });
    engine::GameObject& first = engine::GameObject::create("first");
    Keeper& keeper = first.addComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &keeper);
    EXPECT_TRUE(first.survivesSceneLoad());

    engine.loadScene("Next");
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondChild);
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(Keeper::Instance(), &keeper);
    // Still 1 after the load: the survivor's creation step is not run a second time.
    EXPECT_EQ(keeper.ownCreationWork, 1);
}

TEST(PersistentTest, InstanceFindsTheComponentBeforeItsCreationStepAndKeepsIt) {
    engine::Engine engine;
    Keeper* found = nullptr;
    Keeper* made = nullptr;
    engine.buildScene([&] {
        made = &engine::GameObject::create("keeper").addComponent<Keeper>();
        // Asked while the scene is still being built, before awake() has run, so Instance() has to
        // search the scene for the component.
        found = Keeper::Instance();
    });
    EXPECT_EQ(found, made);
    EXPECT_EQ(Keeper::Instance(), made);
    // Having been found early must not make the component look like a duplicate when its own
    // awake() comes: the creation work still runs once.
    EXPECT_EQ(made->ownCreationWork, 1);
    EXPECT_TRUE(made->gameObject().survivesSceneLoad());
}

TEST(PersistentTest, NoInstanceInTheSceneAnswersNone) {
    engine::Engine engine;
    // Instance() only looks and does not create a component. The check also fails if an instance
    // from an earlier test's engine lingers in the same process.
    EXPECT_EQ(Keeper::Instance(), nullptr);
}
