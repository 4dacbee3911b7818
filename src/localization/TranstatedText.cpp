/*
 * Ties a text widget to one translation key: start subscribes to language switches, and UpdateText
 * sets font and text from the manager.
 */
#include "localization/TranstatedText.h"

#include <stdexcept>

#include "localization/LanguageManager.h"
#include "localization/UpperCase.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void TranstatedText::start() {
    // A widget on the own object replaces one set in the scene; the scene's stays only when there
    // is none.
    if (auto* own = gameObject().getComponent<engine::Text>()) text = own;
    if (LanguageManager* manager = LanguageManager::instance.get())
        manager->languageChanged.addListener(*this, &TranstatedText::OnLanguageChanged);
    UpdateText();
    // Cleared last: if UpdateText throws, later enablings still skip the refresh.
    skipEnable = false;
}

void TranstatedText::onEnable() {
    if (!skipEnable) UpdateText();
}

void TranstatedText::UpdateText() {
    LanguageManager* manager = LanguageManager::instance.get();
    if (!manager) return;
    // A label refreshed before its own start (the language screen's labels,
    // a scene that cleared skipEnable) finds its widget here.
    if (!text) text = gameObject().getComponent<engine::Text>();
    if (!text) throw std::runtime_error("TranstatedText: no text widget on \"" + gameObject().name() + "\"");
    engine::Font font = manager->GetFont();
    // The manager's font brings its own style, so the widget's is copied over before the font is
    // replaced.
    font.style = text->font.style;
    text->font = font;
    const std::string& translated = manager->Get(key);
    text->text = toUpper ? ToUpperText(translated) : translated;
}

void TranstatedText::fields(engine::FieldVisitor& v) {
    v("key", key)("text", text)("skipEnable", skipEnable)("toUpper", toUpper);
}
