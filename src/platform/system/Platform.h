// What the platform the game runs on cannot do, said in one place so that no
// other code asks which platform it is on.
//
// The desktop can do all of it. In a browser page (the WebAssembly build)
// the main loop runs from the page's frame callback and never blocks; no
// thread can be started, so work that used one runs on the main loop; no
// program can be started, so a link opens in a new tab of the browser; the
// game cannot end itself (the page stays open), so there is no Quit button
// and no quit question; the device language is the browser's
// (navigator.language, handed over as LANG); the data folder lives in the
// page's storage and is written out after every save.
#pragma once

namespace engine::platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

// Whether work may run on threads of its own.
inline constexpr bool kThreads = !kBrowser;

// Whether the player can end the game from inside it. Tests may change it to
// see the game as a browser page shows it.
bool canQuit();
void setCanQuit(bool canQuit);

}  // namespace engine::platform
