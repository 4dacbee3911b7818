/*
 * Keeps the chosen language's button large by scale alone: the listed buttons go back to 1 first,
 * then this object is set to kChosenScale, so the reverse order would shrink it again.
 */
#include "localization/LanguageIcon.h"

#include "localization/LanguageManager.h"

namespace {

void setUniformScale(engine::GameObject& object, float scale) { object.rect().localScale = {scale, scale, scale}; }

}  // namespace

void LanguageIcon::onEnable() {
    // A language outside the six matches no button, so none is highlighted.
    if (!LanguageManager::instance || LanguageManager::instance->language != LanguageName(_thisLanguage)) return;
    ResetAllScales();
    Highlight();
}

void LanguageIcon::SelectThisLanguage() {
    const std::string name = LanguageName(_thisLanguage);
    ResetAllScales();
    // The switch precedes the label refresh because UpdateText reads the manager's current table.
    // If it throws, nothing is stored; while the manager is debugging it changes nothing, yet the
    // choice is stored.
    if (LanguageManager::instance) LanguageManager::instance->SetLanguage(name);
    LanguageManager::StoreLanguage(name);
    for (const auto& label : {_playButton, _languageTitle, _languageOk})
        if (label) label->UpdateText();
    Highlight();
}

void LanguageIcon::ResetAllScales() {
    for (const auto& button : _allLanguages)
        if (button) setUniformScale(*button, 1);
}

void LanguageIcon::Highlight() { setUniformScale(gameObject(), kChosenScale); }

void LanguageIcon::fields(engine::FieldVisitor& v) {
    v("_thisLanguage", _thisLanguage)("_allLanguages", _allLanguages)("_playButton", _playButton)(
        "_languageTitle", _languageTitle)("_languageOk", _languageOk);
}
