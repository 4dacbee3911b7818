// A small world for language tests: translation resources, a preference store
// and a device language held in memory, wired into LanguageManager's sources.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "localization/LanguageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

// The functions installed in LanguageManager's sources capture `this`, so the world must stay in
// place for as long as they are installed, and copying is therefore disabled. The sources are
// shared, so a second world would take over from the first.
struct LanguageTestWorld {
    // The two English tables differ in "hello", so a test can tell which was read. There is no
    // "_ro" table.
    std::map<std::string, std::string> resources = {
        {"Languages/values", "hello=Hello\nplay=Play\n"},
        {"Languages/values/values", "hello=Hello (fallback)\nplay=Play\n"},
        {"Languages/values_de", "hello=Hallo\nplay=Spielen\n"},
        {"Languages/values_fr", "hello=Bonjour\nplay=Jouer\n"},
        {"Languages/values_it", "hello=Ciao\nplay=Gioca\n"},
        {"Languages/values_es", "hello=Hola\nplay=Jugar\n"},
        {"Languages/values_pt", "hello=Olá\nplay=Jogar\n"},
    };
    std::map<std::string, std::string> preferences;
    std::string device = "English";

    // The maps are searched at each call and not copied here, so a test can change resources,
    // preferences or the device language later and the next read sees it.
    LanguageTestWorld() {
        auto& s = LanguageManager::sources();
        s.loadText = [this](const std::string& name) -> std::optional<std::string> {
            auto it = resources.find(name);
            if (it == resources.end()) return std::nullopt;
            return it->second;
        };
        s.readPreference = [this](const std::string& key) -> std::optional<std::string> {
            auto it = preferences.find(key);
            if (it == preferences.end()) return std::nullopt;
            return it->second;
        };
        s.writePreference = [this](const std::string& key, const std::string& value) { preferences[key] = value; };
        s.deviceLanguage = [this] { return device; };
    }
    // Puts the regular sources back; otherwise they would keep functions that point into a
    // destroyed world.
    ~LanguageTestWorld() { LanguageManager::resetSources(); }
    LanguageTestWorld(const LanguageTestWorld&) = delete;
    LanguageTestWorld& operator=(const LanguageTestWorld&) = delete;

    // Tests fill this by position, as in {"English", true, false}, so changing the order of the
    // fields would silently swap the two flags.
    struct Setup {
        std::string language = "English";
        bool useDeviceLanguage = false;
        bool debugging = false;
    };

    // Creates a manager as a scene does: fields first, then its creation step.
    LanguageManager& createManager(const Setup& setup) {
        LanguageManager* made = nullptr;
        engine::Engine::current().buildScene([&] {
            auto& object = engine::GameObject::create("LanguageManager");
            made = &object.addComponent<LanguageManager>();
            made->language = setup.language;
            made->useDeviceLanguage = setup.useDeviceLanguage;
            made->debugging = setup.debugging;
        });
        return *made;
    }
    LanguageManager& createManager() { return createManager(Setup{}); }
};
