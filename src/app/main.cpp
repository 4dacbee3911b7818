// kindred: the game's entry point. Parses the command line and hands over to
// the app, which opens the window (or runs headless) and drives the engine.
#include <cstdio>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/CommandLine.h"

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
#ifdef __EMSCRIPTEN__
    // The page goes on after main returns, and the browser drives the app's frames.
    // An exception out of main would show in the page's console as a bare number.
    try {
        static app::App* app = new app::App(options);
        return app->run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kindred: %s\n", e.what());
        return 1;
    }
#else
    app::App app(options);
    return app.run();
#endif
}
