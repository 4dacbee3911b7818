/*
 * Produces the localized share text, passes it to the clipboard or a URL to the link opener, and
 * turns the outcome into a notice key. Both actions return what the system call reported, so a
 * caller can hold back its own follow-up steps on failure.
 */
#include "social/ShareButton.h"

#include "localization/LanguageManager.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"

namespace social {

std::string ShareMessage() {
    // The address alone still shares the game.
    std::string text = TranslateOr("share_message", "Kindred: %link%");
    // Only the first placeholder is replaced, and 6 is its length; a translation without one gets
    // the address after a space.
    auto at = text.find("%link%");
    if (at == std::string::npos) return text + " " + GameLinks::GamePage;
    return text.replace(at, 6, GameLinks::GamePage);
}

bool ShareGame(UINotice* notice) {
    bool copied = engine::Clipboard::setText(ShareMessage());
    if (notice) notice->Show(copied ? "copied" : "copy_failed");
    return copied;
}

bool OpenPage(const std::string& url, UINotice* notice) {
    bool started = engine::Links::open(url);
    if (!started && notice) notice->Show("link_failed");
    return started;
}

}  // namespace social
