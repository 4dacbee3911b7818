/*
 * Turns a language name into a tag, the tag into a resource path and that resource into the key
 * table `fields`, which the lookups read. awake settles the name and loads the first table;
 * SetLanguage repeats the tag and load steps later and then tells its listeners. Outside input
 * comes through the replaceable functions of sources(), so a replacement meant for the first load
 * must be in place before awake.
 */
#include "localization/LanguageManager.h"

#include <stdexcept>

#include "localization/TranslationFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Storage.h"
#include "platform/system/DeviceLanguage.h"
#include "platform/ui/Text.h"

engine::Ref<LanguageManager> LanguageManager::instance;

namespace {

// Each function looks for the storage when it is called, not when it is built, so these defaults
// can be set up before any storage exists.
LanguageManager::Sources defaultSources() {
    LanguageManager::Sources s;
    s.loadText = [](const std::string& name) -> std::optional<std::string> {
        if (!engine::Storage::exists()) return std::nullopt;
        return engine::Storage::current().resources().loadText(name);
    };
    s.readPreference = [](const std::string& key) -> std::optional<std::string> {
        if (!engine::Storage::exists() || !engine::Prefs().hasKey(key)) return std::nullopt;
        return engine::Prefs().getString(key);
    };
    s.writePreference = [](const std::string& key, const std::string& value) {
        if (engine::Storage::exists()) engine::Prefs().setString(key, value);
    };
    s.deviceLanguage = [] { return engine::deviceLanguage(); };
    return s;
}

}  // namespace

LanguageManager::Sources& LanguageManager::sources() {
    static Sources current = defaultSources();
    return current;
}

void LanguageManager::resetSources() { sources() = defaultSources(); }

void LanguageManager::OverrideDeviceLanguage(std::string name) {
    sources().deviceLanguage = [name = std::move(name)] { return name; };
}

void LanguageManager::awake() {
    // A later copy returns before it touches `instance` or reads any input, so the first manager
    // and its table stay as they are.
    if (instance && instance.get() != this) {
        gameObject().destroy();
        return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();

    fields.clear();
    BuildTagTable();

    if (useDeviceLanguage) language = sources().deviceLanguage();
    // A name without a tag gets the empty one, which is also English's: with "Romanian" the path
    // is "Languages/values", while `language` still says "Romanian" for the font choice.
    auto tag = languageTags.find(language);
    languageTag = tag != languageTags.end() ? tag->second : std::string();

    if (debugging) {
        languageTag = debuggingTag;
        LoadLanguage();
        return;
    }

    // A stored name the tag table lacks (an edited or damaged preference file)
    // would leave the table empty and every label failing; the language found
    // above is read instead.
    std::optional<std::string> stored = sources().readPreference(kLanguageKey);
    if (stored && languageTags.count(*stored) != 0) {
        // This path also invokes languageChanged, which the plain LoadLanguage below does not.
        SetLanguage(*stored);
    } else {
        if (stored)
            engine::Log::warning("LanguageManager: stored language \"" + *stored +
                                 "\" is not one of the game's languages; reading \"" + language + "\"");
        LoadLanguage();
    }
}

const std::map<std::string, std::string>& LanguageManager::TagTable() {
    static const std::map<std::string, std::string> tags = {
        {"English", ""},    {"German", "_de"},     {"French", "_fr"},
        {"Spanish", "_es"}, {"Portuguese", "_pt"}, {"Italian", "_it"},
    };
    return tags;
}

void LanguageManager::BuildTagTable() { languageTags = TagTable(); }

// The reference points into `fields`, and the next load clears that table, so callers copy the
// text if they keep it past a language switch.
const std::string& LanguageManager::Get(const std::string& key) const {
    auto it = fields.find(key);
    if (it == fields.end())
        throw std::runtime_error("LanguageManager.Get: no text for key \"" + key + "\" in the " + language + " table");
    return it->second;
}

engine::Font LanguageManager::GetFont() const {
    for (const FontCategory& category : specialFonts)
        for (const std::string& name : category.languages)
            if (name == language) return category.font;
    return defaultFont;
}

engine::Typography LanguageManager::TypographyOf(const std::string& name) { return {name == "Portuguese"}; }

void LanguageManager::SetLanguage(const std::string& name) {
    // Returning before `language` is assigned keeps the name as it was, along with the debugging
    // table.
    if (debugging) return;
    language = name;
    auto tag = languageTags.find(name);
    if (tag == languageTags.end())
        throw std::runtime_error("LanguageManager.SetLanguage: \"" + name + "\" is not a language of the game");
    languageTag = tag->second;
    LoadLanguage();
    // Invoked last, so listeners that call Get or GetFont see the new table and name; a load that
    // throws skips them.
    languageChanged.invoke();
}

void LanguageManager::LoadLanguage() {
    fields.clear();
    // Tag "_de" gives "Languages/values_de".
    std::string path = kResourcePrefix + languageTag;
    std::optional<std::string> text = sources().loadText(path);
    if (!text) {
        text = sources().loadText(kFallbackResource);
        if (!text)
            throw std::runtime_error("LanguageManager.LoadLanguage: no translation table at \"" + path +
                                     "\" nor at \"" + kFallbackResource + "\"");
        // From here `path` names the resource really read, so a parse error blames the right file
        // and FillFromFallback returns at once.
        path = kFallbackResource;
    }
    TranslationFile file = TranslationFile::Parse(*text);
    // Moved before the error test, so the entries read ahead of a repeated key stay usable
    // although the call then throws. Only the table is moved out; `file.error` remains intact for
    // the message.
    fields = std::move(file.fields);
    engine::Text::setTypography(GetTypography());
    if (file.error) throw std::runtime_error("LanguageManager.LoadLanguage: \"" + path + "\": " + file.error->message);
    FillFromFallback(path);
}

// A damaged table (cut short, garbled) must not leave the screens without
// their texts: the keys it lacks are taken from the fallback table, and one
// error line names the file. Every shipped table holds every key, so this
// only ever acts on a damaged file.
void LanguageManager::FillFromFallback(const std::string& path) {
    if (path == kFallbackResource) return;
    std::optional<std::string> text = sources().loadText(kFallbackResource);
    if (!text) return;
    // A repeated key in the fallback is not reported here; the entries before it still serve to
    // fill gaps.
    TranslationFile fallback = TranslationFile::Parse(*text);
    int filled = 0;
    std::string first;
    for (auto& [key, value] : fallback.fields) {
        // The language's own text wins, even when it is empty, because only the key's presence
        // counts.
        if (fields.count(key)) continue;
        // The table is unordered, so this is whichever missing key comes up first, not the first
        // in the file.
        if (first.empty()) first = key;
        fields.emplace(key, value);
        ++filled;
    }
    if (filled > 0)
        engine::Log::error("LanguageManager.LoadLanguage: \"" + path + "\" lacks " + std::to_string(filled) +
                           " keys (\"" + first + "\" among them); they are read from \"" + kFallbackResource + "\"");
}

void LanguageManager::StoreLanguage(const std::string& name) { sources().writePreference(kLanguageKey, name); }

std::string TranslateOr(const std::string& key, const std::string& fallback) {
    LanguageManager* language = LanguageManager::instance.get();
    if (!language) return fallback;
    // Searches the table directly instead of through Get, so a missing key costs no exception. The
    // result is a copy and outlives a reload.
    auto it = language->fields.find(key);
    return it == language->fields.end() ? fallback : it->second;
}

const std::string& Translate(const std::string& key) {
    LanguageManager* language = LanguageManager::instance.get();
    if (!language) throw std::runtime_error("no language manager to translate \"" + key + "\"");
    return language->Get(key);
}
