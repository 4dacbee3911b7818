// Where the game keeps its files: the preferences, the private data directory
// and the packaged resources.
//
// The app fills `PathOptions` from its command line and asks `resolvePaths`;
// nothing here reads the command line. Defaults follow the XDG base
// directories: preferences in $XDG_CONFIG_HOME/kindred (~/.config/kindred),
// private data in $XDG_DATA_HOME/kindred (~/.local/share/kindred); a relative
// XDG value is ignored, as the XDG rules ask. A data folder given on the
// command line holds both. Packaged resources are the `assets` folder beside
// the executable when there is one, else the installed
// <prefix>/share/kindred, found from the executable's <prefix>/bin.
// Folders are named, not created; their users create them when they write.
#pragma once

#include <string>

namespace engine {

struct PathOptions {
    // --data-dir DIR: preferences and private data both go here. Empty: defaults.
    std::string dataDir;
    // --assets DIR: the packaged resources' root. Empty: beside the executable.
    std::string assetsDir;
};

struct Paths {
    // Folder of the preference store's file.
    std::string configDir;
    // The private data directory: the progress file, the log, the developer packs.
    std::string dataDir;
    // Root of the packaged resources.
    std::string assetsRoot;

    std::string preferencesFile() const { return configDir + "/preferences.txt"; }
};

// What resolvePaths looks at besides the options, passed in so that tests
// need not change the process environment.
struct PathEnvironment {
    std::string home;           // $HOME
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME, may be empty
    std::string xdgDataHome;    // $XDG_DATA_HOME, may be empty
    std::string executableDir;  // folder of the running program
};

PathEnvironment currentPathEnvironment();
Paths resolvePaths(const PathOptions& options, const PathEnvironment& environment);
Paths resolvePaths(const PathOptions& options);

}  // namespace engine
