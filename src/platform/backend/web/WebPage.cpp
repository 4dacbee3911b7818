#include "platform/backend/web/WebPage.h"

#include <emscripten.h>

namespace engine::web {

namespace {

bool allowedScheme(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (url.starts_with(scheme)) return true;
    return false;
}

}  // namespace

bool openInNewTab(const std::string& url) {
    // Anything else (a javascript: link above all) would run in the page's name.
    if (!allowedScheme(url)) return false;
    // A click reaches the game in the next animation frame, well inside the
    // browser's allowance for pop-ups after a tap.
    return EM_ASM_INT(
               {
                   var tab = window.open(UTF8ToString($0), '_blank');
                   if (!tab) return 0;
                   tab.opener = null;
                   return 1;
               },
               url.c_str()) != 0;
}

void saveStorage() {
    EM_ASM({
        if (Module['saveStorage']) Module['saveStorage']();
    });
}

bool takeCancelledTouch(long long identifier) {
    return EM_ASM_INT(
               {
                   var cancelled = Module['kindredCancelledTouches'];
                   return cancelled && cancelled.delete($0) ? 1 : 0;
               },
               static_cast<double>(identifier)) != 0;
}

}  // namespace engine::web
