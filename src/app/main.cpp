// kindred: the game's entry point. Parses the command line, opens the window
// (or runs headless) and drives the engine's main loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#ifndef KINDRED_VERSION
#define KINDRED_VERSION "dev"
#endif

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "kindred: %s\nTry 'kindred --help'.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kindred %s\n", KINDRED_VERSION);
        return 0;
    }
    engine::Engine engine;
    const float frame = 1.0f / 60.0f;
    if (options.headless) {
        for (long long i = 0; options.frames < 0 || i < options.frames; ++i) {
            engine.tick(frame);
            if (engine.quitRequested()) break;
        }
        return 0;
    }
    std::fprintf(stderr, "kindred: the window is not built yet; use --headless\n");
    return 1;
}
