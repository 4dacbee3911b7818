#include "social/ShareButton.h"

#include <stdexcept>

#include "localization/LanguageManager.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"

namespace social {

std::string ShareMessage() {
    std::string text = "Kindred: %link%";
    if (LanguageManager* language = LanguageManager::instance.get()) {
        try {
            text = language->Get("share_message");
        } catch (const std::runtime_error&) {
            // The address alone still shares the game.
        }
    }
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
