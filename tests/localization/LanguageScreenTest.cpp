// Translated labels and the language screen's buttons: when labels refresh,
// capitals, and what choosing a language changes at once.
#include <gtest/gtest.h>

#include "localization/LanguageIcon.h"
#include "localization/LanguageTestWorld.h"
#include "localization/TranstatedText.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

using engine::Engine;
using engine::GameObject;
using engine::Ref;

namespace {

// The raw pointers refer to objects that live in the engine, so they are only good while it keeps
// them. `icons` is filled in the order of the Languages values, which lets a language's number
// serve as its index.
class LanguageScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        // These entries replace the world's smaller tables of the same names; the "settings" text
        // has accented letters in the English table for the capitals test. The French, Spanish and
        // Portuguese tables stay as the world made them and lack "title", "ok" and "settings".
        world.resources["Languages/values"] = "play=Play\ntitle=Language\nok=OK\nsettings=Réglages à côté\n";
        world.resources["Languages/values_it"] = "play=Gioca\ntitle=Lingua\nok=Va bene\nsettings=Opzioni\n";
        world.resources["Languages/values_de"] = "play=Spielen\ntitle=Sprache\nok=OK\nsettings=Optionen\n";
        world.resources["Languages/values_ro"] = "play=Joacă\ntitle=Limba\nok=Bine\nsettings=Setări\n";
    }
    void TearDown() override { engine::Log::setEcho(true); }

    // Advances the engine by one frame of 16 ms. Labels get their first translation in a tick and
    // not while the scene is being built, so tests call this before reading a new label's text.
    void tick() { engine.tick(0.016f); }

    // Call this inside a buildScene callback: key and toUpper are assigned after the component is
    // added, and must be set before the label starts and looks its key up.
    TranstatedText& label(GameObject* parent, const std::string& key, bool toUpper = false) {
        GameObject& o = GameObject::create(key, parent);
        auto& text = o.addComponent<engine::Text>();
        // A text found in no table, so a label that still shows it was never translated.
        text.text = "placeholder";
        auto& t = o.addComponent<TranstatedText>();
        t.key = key;
        t.toUpper = toUpper;
        return t;
    }
    std::string shown(const TranstatedText& t) const { return t.gameObject().getComponent<engine::Text>()->text; }

    // The language screen: six buttons and its three labels, built as the
    // scene builds it, under an inactive root.
    void buildScreen(const LanguageTestWorld::Setup& setup) {
        // The manager is created in a scene step of its own before the screen, so it already
        // exists when the icons are enabled.
        manager = &world.createManager(setup);
        engine.buildScene([&] {
            screen = &GameObject::create("LanguageSelect");
            // The root starts inactive, and each test turns it on when its own preparation is
            // done; the button scales are checked after that.
            screen->setActive(false);
            std::vector<Ref<GameObject>> all;
            // All six button objects are made before the first icon is set up, because every icon
            // receives the full list.
            for (int i = 0; i < 6; ++i) all.push_back(&GameObject::create(LanguageName(Languages(i)), screen));
            play = &label(screen, "play");
            title = &label(screen, "title");
            ok = &label(screen, "ok");
            for (int i = 0; i < 6; ++i) {
                auto& icon = all[i]->addComponent<LanguageIcon>();
                icon._thisLanguage = Languages(i);
                icon._allLanguages = all;
                icon._playButton = play;
                icon._languageTitle = title;
                icon._languageOk = ok;
                icons.push_back(&icon);
            }
        });
    }
    // Reads the button's horizontal scale: 1.5 for the highlighted language, 1 for the others.
    float scaleOf(Languages language) const {
        return icons[static_cast<int>(language)]->gameObject().rect().localScale.x;
    }
    std::vector<float> scales() const {
        std::vector<float> out;
        for (auto* icon : icons) out.push_back(icon->gameObject().rect().localScale.x);
        return out;
    }

    Engine engine;
    LanguageTestWorld world;
    LanguageManager* manager = nullptr;
    GameObject* screen = nullptr;
    TranstatedText* play = nullptr;
    TranstatedText* title = nullptr;
    TranstatedText* ok = nullptr;
    std::vector<LanguageIcon*> icons;
};

}  // namespace

TEST_F(LanguageScreenTest, LabelShowsItsTranslationAtStartAndAtLaterEnablings) {
    world.createManager();
    TranstatedText* t = nullptr;
    engine.buildScene([&] { t = &label(nullptr, "play"); });
    EXPECT_EQ(shown(*t), "placeholder") << "the enabling before the first start does nothing";
    tick();
    EXPECT_EQ(shown(*t), "Play");
    EXPECT_FALSE(t->skipEnable);

    LanguageManager::instance->SetLanguage("Italian");
    EXPECT_EQ(shown(*t), "Gioca") << "a label on screen changes at once";
    // The listener count at the end is the point of this part. One label is destroyed and another
    // is started, so a count of 2 would mean that the destroyed one was still registered.
    t->gameObject().destroy();
    tick();
    engine.buildScene([&] { label(nullptr, "play"); });
    tick();
    EXPECT_EQ(LanguageManager::instance->languageChanged.listenerCount(), 1) << "a gone label is no listener";
}

TEST_F(LanguageScreenTest, LabelInCapitalsInTheCurrentFont) {
    LanguageManager& m = world.createManager();
    m.specialFonts = {{engine::Font{"Fonts/Special.ttf"}, {"English"}}};
    TranstatedText* t = nullptr;
    engine.buildScene([&] { t = &label(nullptr, "settings", true); });
    tick();
    EXPECT_EQ(shown(*t), "RÉGLAGES À CÔTÉ");
    EXPECT_EQ(t->gameObject().getComponent<engine::Text>()->font.file, "Fonts/Special.ttf");

    // The language gives the font file, the label its weight.
    engine::Text& bold = *t->gameObject().getComponent<engine::Text>();
    // Replacing the font drops the special file and sets the bold weight. UpdateText must bring
    // the file back from the manager without resetting the weight.
    bold.font = engine::Font::bold();
    t->UpdateText();
    EXPECT_EQ(bold.font.file, "Fonts/Special.ttf");
    EXPECT_TRUE(bold.font.isBold());
}

TEST_F(LanguageScreenTest, MissingKeyChangesTheFontAndKeepsTheText) {
    LanguageManager& m = world.createManager();
    m.defaultFont = engine::Font{"Fonts/Default.ttf"};
    TranstatedText* t = nullptr;
    engine.buildScene([&] { t = &label(nullptr, "no_such_key"); });
    // Captures from here on, because the failing lookup happens in the tick below and not while
    // the scene is built.
    engine::LogCapture log;
    tick();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("no_such_key"));
    EXPECT_EQ(shown(*t), "placeholder");
    EXPECT_EQ(t->gameObject().getComponent<engine::Text>()->font.file, "Fonts/Default.ttf");
}

TEST_F(LanguageScreenTest, LabelWithoutAManagerKeepsItsText) {
    TranstatedText* t = nullptr;
    engine.buildScene([&] { t = &label(nullptr, "play"); });
    tick();
    EXPECT_EQ(shown(*t), "placeholder");
}

// Italian has index 3 in the Languages order, so the 1.5 is expected in fourth place.
TEST_F(LanguageScreenTest, CurrentLanguagesButtonStandsOut) {
    world.preferences[LanguageManager::kLanguageKey] = "Italian";
    buildScreen({});
    screen->setActive(true);
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1, 1.5f, 1, 1}));
}

TEST_F(LanguageScreenTest, LanguageOutsideTheSixHighlightsNoButton) {
    // The manager keeps "Romanian" as its name, which matches none of the six buttons, so all
    // scales stay at 1.
    world.device = "Romanian";
    buildScreen({"English", true, false});
    screen->setActive(true);
    EXPECT_EQ(scales(), (std::vector<float>(6, 1.0f)));
}

TEST_F(LanguageScreenTest, ChoosingALanguageChangesTheScreenAtOnceAndIsStored) {
    buildScreen({});
    // This label is outside the screen and is handed to no icon, so it can only follow the choice
    // by listening to the manager itself.
    TranstatedText* elsewhere = nullptr;
    engine.buildScene([&] { elsewhere = &label(nullptr, "ok"); });
    screen->setActive(true);
    tick();
    // Makes sure the labels have started in English; otherwise the later checks would not prove a
    // change.
    ASSERT_EQ(shown(*play), "Play");
    // Two choices in a row show that the earlier one is undone: German must be back at scale 1
    // once Italian is chosen.
    icons[static_cast<int>(Languages::German)]->SelectThisLanguage();
    icons[static_cast<int>(Languages::Italian)]->SelectThisLanguage();

    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1, 1.5f, 1, 1}));
    EXPECT_EQ(manager->language, "Italian");
    EXPECT_EQ(world.preferences[LanguageManager::kLanguageKey], "Italian");
    EXPECT_EQ(shown(*play), "Gioca");
    EXPECT_EQ(shown(*title), "Lingua");
    EXPECT_EQ(shown(*ok), "Va bene");
    EXPECT_EQ(shown(*elsewhere), "Va bene") << "every label on screen follows at once";
}

// The highlight and the stored preference follow the button, while the manager keeps "English" and
// its "_ro" table. The choice therefore counts only at a later start without debugging.
TEST_F(LanguageScreenTest, WhileDebuggingAChoiceIsStoredButTheTableStays) {
    buildScreen({"English", false, true});
    screen->setActive(true);
    tick();
    icons[static_cast<int>(Languages::Italian)]->SelectThisLanguage();
    EXPECT_EQ(scaleOf(Languages::Italian), 1.5f);
    EXPECT_EQ(scaleOf(Languages::English), 1.0f);
    EXPECT_EQ(world.preferences[LanguageManager::kLanguageKey], "Italian");
    EXPECT_EQ(manager->language, "English");
    EXPECT_EQ(shown(*play), "Joacă");
    EXPECT_EQ(shown(*title), "Limba");
}
