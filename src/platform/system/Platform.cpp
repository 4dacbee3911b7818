/*
 * Keeps the quit permission in an atomic flag that starts false in a browser.
 */
#include "platform/system/Platform.h"

#include <atomic>

namespace engine::platform {

namespace {
std::atomic<bool> quitAllowed{!kBrowser};
}

bool canQuit() { return quitAllowed; }

void setCanQuit(bool canQuit) { quitAllowed = canQuit; }

}  // namespace engine::platform
