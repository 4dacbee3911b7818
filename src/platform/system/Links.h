// Hands a link to the operating system (the browser or the store app).
//
// The link travels as one argument of the opener program ("xdg-open" unless
// changed), started directly, never through a shell, so nothing in the link
// can change what runs. The game keeps running; a failure to start the
// opener is a warning line and a false answer.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Links {
public:
    static bool open(const std::string& url);
    // Tests and headless runs replace the opener; an empty function restores it.
    using Opener = std::function<bool(const std::string& url)>;
    static void setOpener(Opener opener);
    // The program used by the default opener.
    static void setProgram(const std::string& program);
};

}  // namespace engine
