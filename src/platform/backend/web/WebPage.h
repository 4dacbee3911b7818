// The browser page the game runs in, as the platform layer needs it: links
// open in a new tab, and the data folder (an IndexedDB file system that the
// page mounts before main) is written out to the browser's storage. Only
// the browser build has this file's functions.
#pragma once

#include <string>

namespace engine::web {

// Opens an http, https or mailto link in a new tab; false when the link has
// another scheme or the browser refused (a pop-up blocker).
bool openInNewTab(const std::string& url);

// Writes the data folder to the browser's storage, in the background; a
// write asked for while one runs follows it.
void saveStorage();

// Whether the browser cancelled the touch `identifier` (a touchcancel, which
// SDL reports as a lift); the answer is given once per cancel.
bool takeCancelledTouch(long long identifier);

}  // namespace engine::web
