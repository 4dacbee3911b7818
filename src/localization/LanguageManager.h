// The language manager: the one owner of the current translation table.
//
// At creation it picks the language (the stored "Language" over the device
// language over the scene's `language`; a developer tag when `debugging` is
// on), loads that language's table from the packaged resources and answers
// lookups by key for the rest of the run. One instance lives for the whole run
// and survives scene changes; a later copy destroys its own object.
//
// A table is the resource "Languages/values" + tag; a language without a file
// of its own reads "Languages/values/values". Get() of a key the table lacks
// throws: the engine logs the error and the current call ends.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "localization/FontCategory.h"
#include "localization/Languages.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/TextLayout.h"

class LanguageManager : public engine::ComponentOf<LanguageManager> {
public:
    static constexpr const char* kLanguageKey = "Language";
    static constexpr const char* kResourcePrefix = "Languages/values";
    static constexpr const char* kFallbackResource = "Languages/values/values";

    // Name of the current language: one of the tag table's names, or the
    // device's language name when that is none of them ("Romanian").
    std::string language = "English";
    // Suffix of the resource that holds the current table ("" for English).
    std::string languageTag;
    // At creation, take the device's language instead of `language`.
    bool useDeviceLanguage = false;
    // Developer switch: always load `debuggingTag` and ignore language choices.
    bool debugging = false;
    std::string debuggingTag = "_ro";
    // The loaded table, key to text; keys compare exactly. (The name hides
    // Component::fields(): the manager holds no scene references to remap.)
    std::unordered_map<std::string, std::string> fields;
    // Language name to resource tag, built at creation.
    std::map<std::string, std::string> languageTags;
    // Font of every language without a special font.
    engine::Font defaultFont;
    // Fonts reserved for some languages, in priority order.
    std::vector<FontCategory> specialFonts;
    // Called once SetLanguage loaded the new table; every shown label listens.
    engine::Event<> languageChanged;

    // The single manager, empty before it was created.
    static engine::Ref<LanguageManager> instance;

    // Where the manager's inputs come from. By default: the current
    // engine::Storage's resources and preference store (nothing while there
    // is none) and the device's locale. `--lang NAME` replaces the device
    // language; tests replace any of them.
    struct Sources {
        // The text resource of that name, or nothing.
        std::function<std::optional<std::string>(const std::string& name)> loadText;
        // The stored string of a preference key, or nothing when the key is absent.
        std::function<std::optional<std::string>(const std::string& key)> readPreference;
        std::function<void(const std::string& key, const std::string& value)> writePreference;
        // The platform's English name of the device's language.
        std::function<std::string()> deviceLanguage;
    };
    static Sources& sources();
    // `--lang NAME`: as if the device's language were `name`.
    static void OverrideDeviceLanguage(std::string name);
    // Back to the defaults.
    static void resetSources();

    void awake() override;

    // The text of `key` in the current table; throws std::runtime_error naming
    // the key when the table lacks it.
    const std::string& Get(const std::string& key) const;
    // The font file for `language`: the first special font that lists it, else
    // defaultFont. A label keeps its own weight (Text::font's style) with it.
    engine::Font GetFont() const;
    // How the language sets broken lines: Portuguese repeats a compound's
    // hyphen at the start of the next line.
    engine::Typography GetTypography() const { return TypographyOf(language); }
    static engine::Typography TypographyOf(const std::string& language);
    // Switches to the language of that name and reloads the table; does nothing
    // while debugging. An unknown name throws after `language` took it, leaving
    // the tag and the table as they were.
    void SetLanguage(const std::string& name);
    // Rebuilds the table from the resource of `languageTag`. Throws when no
    // resource is found (the table stays empty) or a key repeats (the entries
    // before it stay).
    void LoadLanguage();

    // Language name to resource tag, the same for every manager; the tools
    // read the tables of a language through it.
    static const std::map<std::string, std::string>& TagTable();

    // The preference store's "Language", for the language screen.
    static void StoreLanguage(const std::string& name);

private:
    void BuildTagTable();
    void FillFromFallback(const std::string& path);
};

// The text of `key` in the live manager's table. Throws std::runtime_error
// when the key is missing or there is no manager.
const std::string& Translate(const std::string& key);
// The text of `key`, or `fallback` when the key is missing or there is no
// manager: for texts that must show something all the same.
std::string TranslateOr(const std::string& key, const std::string& fallback);
