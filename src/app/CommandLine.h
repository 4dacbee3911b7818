// The game's command line: what each option means and its default.
#pragma once

#include <string>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    std::string dataDir;    // --data-dir: preferences and private data under DIR
    std::string assetsDir;  // --assets: packaged resources from DIR
    std::string lang;       // --lang: as if the device language were NAME
    int windowWidth = 540;  // --window WxH
    int windowHeight = 960;
    bool fullscreen = false;
    bool headless = false;   // no window, no sound, same code
    long long frames = -1;   // --frames N: quit after N frames; -1 = run until quit
    std::string screenshot;  // --screenshot FILE: PNG of the last frame
    bool seedSet = false;
    unsigned long long seed = 0;
    bool devLevels = false;  // --dev-levels: read the developer pack folder first
    int autoplay = 0;        // --autoplay N: a bot plays N levels
    bool gallery = false;    // --gallery: every widget, for looking at the UI layer
    bool startupReport = false;
    bool dev = false;  // --dev: developer console on F12
};

// Answers false with a message for an unknown option or a bad value.
bool parseCommandLine(int argc, char** argv, Options& out, std::string& error);
std::string helpText();

}  // namespace app
