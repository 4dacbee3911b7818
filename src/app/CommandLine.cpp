#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {

bool parseNumber(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

bool parseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!parseNumber(text, out) || out < 0) {
                error = arg + " needs a whole number, not '" + text + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (arg == "--lang") {
            if (!value(o.lang)) return false;
        } else if (arg == "--window") {
            std::string text;
            if (!value(text)) return false;
            auto x = text.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--window needs WIDTHxHEIGHT, e.g. 540x960";
                return false;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            if (!number(n)) return false;
            o.frames = n;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (arg == "--seed") {
            if (!number(n)) return false;
            o.seedSet = true;
            o.seed = static_cast<unsigned long long>(n);
        } else if (arg == "--dev-levels") {
            o.devLevels = true;
        } else if (arg == "--autoplay") {
            if (!number(n)) return false;
            o.autoplay = static_cast<int>(n);
        } else if (arg == "--gallery") {
            o.gallery = true;
        } else if (arg == "--startup-report") {
            o.startupReport = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

std::string helpText() {
    return R"(Usage: kindred [OPTION]...
A picture-and-word puzzle: sort sixteen cards into four groups.

  --data-dir DIR      keep preferences and progress under DIR
  --assets DIR        read the game's resources from DIR
  --lang NAME         start as if the device language were NAME (e.g. German)
  --window WxH        window size in pixels (default 540x960)
  --fullscreen        start in full screen
  --headless          no window and no sound; the same game runs
  --frames N          quit after N frames
  --screenshot FILE   write a PNG of the last frame to FILE
  --seed N            fix the random generator
  --dev-levels        read packs from the developer folder first
  --autoplay N        let the bot play N levels
  --gallery           show every widget of the UI layer
  --startup-report    print the time to each start-up step and quit
  --dev               developer console (F12)
  --help              this text
  --version           the game's version
)";
}

}  // namespace app
