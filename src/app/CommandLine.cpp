/*
 * Turns the command line into an Options record and supplies the help text. One pass from left to
 * right compares each argument with the known option names; an option that takes a value consumes
 * the next argument and checks it on the spot. The first mistake ends the pass with false and a
 * message in `error`, and Options then keeps whatever was read before it. When an option is
 * repeated, the last value stands.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

#include "localization/Languages.h"

namespace app {

namespace {

// The whole text must be the number: from_chars stops at the x of "12x", so `ptr` falls short of
// the end and the text is refused. Empty text, a leading space or plus sign, and a value too large
// for T fail too.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

constexpr int kMinWindow = 64;
constexpr int kMaxWindow = 16384;
constexpr long long kMaxAutoplay = 1000000;

// Counts up from 0 until LanguageName answers an empty name, so the enum's values must follow each
// other without a gap or the list ends early.
std::string languageList() {
    std::string names;
    for (int i = 0; !LanguageName(static_cast<Languages>(i)).empty(); ++i)
        names += (i ? ", " : "") + LanguageName(static_cast<Languages>(i));
    return names;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop's own index on, so the value is never read as an option itself:
        // "--data-dir --headless" names a folder "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A whole number from `low` to `high`; the message says the range.
        auto number = [&](long long& out, long long low, long long high) {
            std::string text;
            if (!value(text)) return false;
            if (!parseNumber(text, out) || out < low || out > high) {
                error = arg + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not '" + text + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        // The pass goes on after this flag, so a bad option later on the line still fails the
        // parse.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder, not an empty name";
                return false;
            }
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (arg == "--lang") {
            if (!value(o.lang)) return false;
            if (!LanguageFromName(o.lang)) {
                error = "--lang needs one of " + languageList() + ", not '" + o.lang + "'";
                return false;
            }
        } else if (arg == "--window") {
            std::string text;
            if (!value(text)) return false;
            auto x = text.find('x');
            long long w = 0, h = 0;
            // The test for npos must come first, because npos + 1 wraps to 0. The split is at the
            // first x: "540x960x2" leaves "960x2" for the height, which parseNumber refuses.
            if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h) ||
                w < kMinWindow || h < kMinWindow || w > kMaxWindow || h > kMaxWindow) {
                error = "--window needs WIDTHxHEIGHT, each from " + std::to_string(kMinWindow) + " to " +
                        std::to_string(kMaxWindow) + " pixels, e.g. 540x960; not '" + text + "'";
                return false;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            // Zero is a valid count and ends the run before its first frame; negatives are refused
            // because App takes them as no limit.
            if (!number(n, 0, std::numeric_limits<long long>::max())) return false;
            o.frames = n;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            // number() works in long long, which covers only half the range promised below, so the
            // text is parsed straight into the seed.
            if (!parseNumber(text, o.seed)) {
                error = "--seed needs a whole number from 0 to " +
                        std::to_string(std::numeric_limits<unsigned long long>::max()) + ", not '" + text + "'";
                return false;
            }
            // Lets App::begin() tell a given seed of 0 from no seed at all.
            o.seedSet = true;
        } else if (arg == "--dev-levels") {
            o.devLevels = true;
        } else if (arg == "--autoplay") {
            if (!number(n, 1, kMaxAutoplay)) return false;
            o.autoplay = static_cast<int>(n);
        } else if (arg == "--gallery") {
            o.gallery = true;
        } else if (arg == "--startup-report") {
            o.startupReport = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else {
            // Arguments are compared whole, so "--window=540x960" ends here too, as does any stray
            // word.
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

// The languages and the autoplay limit are typed out here, while the error messages build theirs
// from the code: a change there needs one here.
std::string helpText() {
    return R"(Usage: kindred [OPTION]...
A picture-and-word puzzle: sort sixteen cards into four groups.

  --data-dir DIR      keep preferences and progress under DIR
  --assets DIR        read the game's resources from DIR
  --lang NAME         start as if the device language were NAME: English,
                      German, French, Italian, Spanish or Portuguese
  --window WxH        window size in pixels (default 540x960)
  --fullscreen        start in full screen
  --headless          no window and no sound; the same game runs
  --frames N          quit after N frames
  --screenshot FILE   write a PNG of the last frame to FILE
  --seed N            fix the random generator
  --dev-levels        read packs from the developer folder first
  --autoplay N        let the bot play N levels (1 to 1000000); a headless
                      run that wins none exits 1
  --gallery           show every widget of the UI layer
  --startup-report    print the time to each start-up step and quit
  --dev               developer console (F12)
  --help              this text
  --version           the game's version
)";
}

}  // namespace app
