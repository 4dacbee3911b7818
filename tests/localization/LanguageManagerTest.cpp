// The language manager: which table it reads at creation, lookups, language
// switches and what happens on missing or damaged translation files.
#include "localization/LanguageManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include "localization/LanguageTestWorld.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

using engine::Engine;
using engine::GameObject;
using engine::LogCapture;

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the engine exists
// before the world and outlives it. That order matters because world.createManager builds its
// scene through Engine::current().
class LanguageManagerTest : public ::testing::Test {
protected:
    // The echo setting is reached through a static call, not through the fixture's own engine, so
    // it outlives a test and has to be switched back on in TearDown.
    void SetUp() override { engine::Log::setEcho(false); }
    void TearDown() override { engine::Log::setEcho(true); }
    Engine engine;
    LanguageTestWorld world;
};

// One start-up situation and its expected outcome. The name, the tag and the text are checked
// apart because they can disagree: with debugging on, `language` may be "German" while the tag is
// "_ro" and the text comes from the fallback table.
struct StartCase {
    const char* name;
    LanguageTestWorld::Setup setup;
    std::string device;
    // nullopt means that no preference is written at all, which is not the same as storing an
    // empty name.
    std::optional<std::string> stored;
    std::string language;  // expected `language` after creation
    std::string tag;       // expected `languageTag`
    std::string hello;     // expected text of "hello"
};

// The name ctest shows for a case.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// The braces of each setup read {scene language, useDeviceLanguage, debugging}. In
// "StoredWinsOverScene" the scene says Spanish and the device English, but the stored Italian
// decides, so the tag is "_it" and "hello" reads "Ciao". Each text in the world's tables is
// different, so the third expectation shows which table was really read.
const StartCase kStartCases[] = {
    {"SceneLanguage", {"French", false, false}, "German", std::nullopt, "French", "_fr", "Bonjour"},
    {"DeviceLanguage", {"English", true, false}, "German", std::nullopt, "German", "_de", "Hallo"},
    {"StoredWinsOverDevice", {"English", true, false}, "French", "German", "German", "_de", "Hallo"},
    {"StoredWinsOverScene", {"Spanish", false, false}, "English", "Italian", "Italian", "_it", "Ciao"},
    // Outside the six: the name is kept, the tag is empty, so the English table reads.
    {"DeviceOutsideTheSix", {"English", true, false}, "Romanian", std::nullopt, "Romanian", "", "Hello"},
    {"SceneLanguageUnknownReadsEnglish", {"Klingon", false, false}, "English", std::nullopt, "Klingon", "", "Hello"},
    // A damaged preference must not leave the game without texts.
    {"StoredNameUnknownIsIgnored", {"English", true, false}, "German", "Deutsch", "German", "_de", "Hallo"},
    // The developer table; "_ro" ships no file, so the fallback table is read.
    {"DebuggingIgnoresStored", {"English", true, true}, "German", "French", "German", "_ro", "Hello (fallback)"},
};

}  // namespace

// WithParamInterface adds the parameter to the existing fixture, so these cases keep its echo
// handling, engine and world.
class LanguageManagerStart : public LanguageManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageManagerStart, PicksTheTable) {
    const StartCase& c = GetParam();
    // The device language and the preference have to be in place before createManager, because the
    // language is expected to be settled by the time it returns.
    world.device = c.device;
    if (c.stored) world.preferences[LanguageManager::kLanguageKey] = *c.stored;
    LanguageManager& m = world.createManager(c.setup);
    EXPECT_EQ(m.language, c.language);
    EXPECT_EQ(m.languageTag, c.tag);
    EXPECT_EQ(m.Get("hello"), c.hello);
    EXPECT_EQ(LanguageManager::instance.get(), &m);
}

// The generator turns each case's name into part of the test name, so names must be unique and
// made of letters, digits and underscores only, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageManagerStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While debugging, the "_ro" table is pinned: SetLanguage("German") throws nothing and leaves the
// name, the tag and the table as they were.
TEST_F(LanguageManagerTest, DebuggingReadsItsOwnTableWhenThereIsOne) {
    // The world ships no "_ro" table, so it is added here before creation; without it "hello"
    // would read "Hello (fallback)".
    world.resources["Languages/values_ro"] = "hello=Salut\n";
    LanguageManager& m = world.createManager({"English", false, true});
    EXPECT_EQ(m.Get("hello"), "Salut");
    m.SetLanguage("German");
    EXPECT_EQ(m.language, "English");
    EXPECT_EQ(m.languageTag, "_ro");
    EXPECT_EQ(m.Get("hello"), "Salut");
}

TEST_F(LanguageManagerTest, MissingKeyThrowsNamingTheKey) {
    LanguageManager& m = world.createManager();
    // A plain try block is used because the message is checked too. FAIL() records the failure and
    // returns from the test, so a Get that does not throw cannot pass unnoticed.
    try {
        m.Get("no_such_key");
        FAIL() << "Get of a missing key must throw";
    } catch (const std::runtime_error& e) {
        // The quotes are part of the searched text, so the message must carry the key in quotes
        // and not merely mention it.
        EXPECT_NE(std::string(e.what()).find("\"no_such_key\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(m.Get("Hello"), std::runtime_error) << "keys compare case-sensitively";
}

TEST_F(LanguageManagerTest, TranslateOrGivesTheFallbackForAMissingKeyOrManager) {
    // This must run before createManager, since it covers the state in which no manager exists.
    // Unlike Get, TranslateOr answers with its second argument instead of throwing.
    EXPECT_EQ(TranslateOr("hello", "fallback"), "fallback") << "no manager yet";
    world.createManager();
    EXPECT_EQ(TranslateOr("hello", "fallback"), "Hello");
    EXPECT_EQ(TranslateOr("no_such_key", "fallback"), "fallback");
    EXPECT_EQ(TranslateOr("Hello", "fallback"), "fallback") << "keys compare case-sensitively";
}

// The tag still follows the chosen language although its file is gone; only the texts come from
// "Languages/values/values". The "(fallback)" in that table's text tells it apart from the
// ordinary English table, which would give "Hello".
TEST_F(LanguageManagerTest, LanguageWithoutItsFileFallsBack) {
    world.resources.erase("Languages/values_pt");
    LanguageManager& m = world.createManager();
    m.SetLanguage("Portuguese");
    EXPECT_EQ(m.languageTag, "_pt");
    EXPECT_EQ(m.Get("hello"), "Hello (fallback)");
}

TEST_F(LanguageManagerTest, NoTableAtEitherPathIsAnErrorAndLeavesTheTableEmpty) {
    world.resources.erase("Languages/values/values");
    world.resources.erase("Languages/values_de");
    // The stored name sends creation to the erased German table first and then to the erased
    // fallback, so both lookups fail within a single start.
    world.preferences[LanguageManager::kLanguageKey] = "German";
    // The capture has to exist before the manager does, because the error is logged during
    // creation.
    LogCapture log;
    LanguageManager& m = world.createManager();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Languages/values/values")) << "the error names the fallback path";
    EXPECT_TRUE(m.fields.empty());
    EXPECT_THROW(m.Get("hello"), std::runtime_error);
    EXPECT_EQ(LanguageManager::instance.get(), &m) << "the manager stays in charge";

    // The English table is found at its own path even without the fallback.
    m.SetLanguage("English");
    EXPECT_EQ(m.Get("hello"), "Hello");
}

TEST_F(LanguageManagerTest, DuplicateKeyKeepsTheEntriesBeforeItAndReportsIt) {
    world.resources["Languages/values_de"] = "hello=Hallo\nplay=Spielen\nhello=Nochmal\nlater=Später\n";
    LanguageManager& m = world.createManager();
    try {
        m.SetLanguage("German");
        FAIL() << "a duplicate key must be reported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"hello\""), std::string::npos) << e.what();
    }
    // SetLanguage has thrown by now, yet the entries read before the duplicate are in use: the
    // text is the German "Hallo" and not the English "Hello" from before the switch.
    EXPECT_EQ(m.Get("hello"), "Hallo");
    EXPECT_EQ(m.Get("play"), "Spielen");
    EXPECT_THROW(m.Get("later"), std::runtime_error) << "lines after the duplicate are not read";
}

// The name changes before the exception leaves SetLanguage, so afterwards `language` no longer
// matches the tag and the table. At creation the same name is accepted without an exception and
// gives an empty tag with the English table.
TEST_F(LanguageManagerTest, UnknownLanguageNameKeepsTagAndTable) {
    LanguageManager& m = world.createManager({"German", false, false});
    EXPECT_THROW(m.SetLanguage("Romanian"), std::runtime_error);
    EXPECT_EQ(m.language, "Romanian");
    EXPECT_EQ(m.languageTag, "_de");
    EXPECT_EQ(m.Get("hello"), "Hallo");
}

TEST_F(LanguageManagerTest, SwitchingReplacesTheWholeTable) {
    // The world's fallback table is left alone and holds "hello" and "play" but not
    // "english_only". So after the switch "play" can be filled in from it, while "english_only" is
    // found nowhere and makes Get throw.
    world.resources["Languages/values"] = "hello=Hello\nplay=Play\nenglish_only=Only\n";
    world.resources["Languages/values_fr"] = "hello=Bonjour\n";
    // The capture spans creation and switch. The English table has every key of the fallback table
    // and logs nothing, so the one error expected below belongs to the French file.
    engine::LogCapture log;
    LanguageManager& m = world.createManager();
    m.SetLanguage("French");
    EXPECT_EQ(m.Get("hello"), "Bonjour");
    EXPECT_THROW(m.Get("english_only"), std::runtime_error) << "nothing of the English table is left";
    // A table that lacks keys is damaged: they are read from the fallback table, and the file is named.
    EXPECT_EQ(m.Get("play"), "Play");
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Languages/values_fr"));
}

TEST_F(LanguageManagerTest, FirstManagerWinsAndSurvivesSceneLoads) {
    // The next scene builds nothing, so a manager found after loading it was carried over and not
    // created anew.
    engine.registerScene("next", [] {});
    LanguageManager& first = world.createManager({"German", false, false});
    LanguageManager& second = world.createManager({"French", false, false});
    // The Ref is used to ask whether the object still exists: it tests false once the object is
    // destroyed, which a plain reference could not show.
    engine::Ref<GameObject> secondObject = &second.gameObject();
    EXPECT_EQ(LanguageManager::instance.get(), &first);
    EXPECT_FALSE(secondObject) << "the later copy destroys its own object";
    engine.loadScene("next");
    // ASSERT stops the test here if the instance is gone, since the next line dereferences it.
    ASSERT_TRUE(LanguageManager::instance);
    EXPECT_EQ(LanguageManager::instance->Get("hello"), "Hallo");
}

TEST_F(LanguageManagerTest, FontIsTheFirstSpecialFontThatListsTheLanguage) {
    // A name outside the six has to come in through the device language at creation, because
    // SetLanguage("Romanian") would throw.
    world.device = "Romanian";
    LanguageManager& m = world.createManager({"English", true, false});
    const engine::Font plain{"Fonts/Plain.ttf"}, wide{"Fonts/Wide.ttf"}, latin{"Fonts/Latin.ttf"};
    m.defaultFont = plain;
    // Romanian is listed by both entries, so the first one, `wide`, wins. French is listed only by
    // `latin`, and Italian by neither, which leads to defaultFont. The fields are filled after
    // creation, so GetFont has to look at them when it is called.
    m.specialFonts = {{wide, {"German", "Romanian"}}, {latin, {"Romanian", "French"}}};
    EXPECT_EQ(m.GetFont(), wide) << "list order decides, for a name outside the six too";
    m.SetLanguage("French");
    EXPECT_EQ(m.GetFont(), latin);
    m.SetLanguage("Italian");
    EXPECT_EQ(m.GetFont(), plain);
    m.specialFonts = {{wide, {"italian"}}};
    EXPECT_EQ(m.GetFont(), plain) << "names compare exactly";
}

// The hyphen rule is read through a static call on Text, not from the manager, so every switch has
// to set it either way. The sequence goes from false to true and back; ending on French also
// leaves it false for whatever runs next.
TEST_F(LanguageManagerTest, PortugueseLabelsRepeatTheHyphenOfABrokenCompound) {
    world.resources["Languages/values"] = "hello=Hello\n";
    world.resources["Languages/values_pt"] = "hello=Olá\n";
    world.resources["Languages/values_fr"] = "hello=Bonjour\n";
    LanguageManager& m = world.createManager();
    EXPECT_FALSE(engine::Text::typography().repeatHyphen);
    m.SetLanguage("Portuguese");
    EXPECT_TRUE(engine::Text::typography().repeatHyphen);
    m.SetLanguage("French");
    EXPECT_FALSE(engine::Text::typography().repeatHyphen) << "the next language sets its own";
}
