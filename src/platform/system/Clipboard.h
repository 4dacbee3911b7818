// The system clipboard, as far as the game writes to it.
//
// A back end with a clipboard (the SDL window) installs its writer; with none
// (headless runs, tests that set nothing) setText answers false and the
// player is told the copy failed.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    using Writer = std::function<bool(const std::string& text)>;
    // Answers whether the text is on the clipboard now.
    static bool setText(const std::string& text);
    // An empty writer takes the clipboard away again.
    static void setWriter(Writer writer);
};

}  // namespace engine
