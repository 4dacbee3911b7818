// The game's and its developer's addresses in the stores, and the game's
// store identifier: settings, read from "Settings/links" in the packaged
// resources when it is there (lines of name=value), with built-in defaults.
#pragma once

#include <string>

struct GameLinks {
    static std::string GooglePlayStore;
    static std::string GoooglePlayStoreDeveloper;
    static std::string AmazonStore;
    static std::string AmazonStoreDeveloper;
    static std::string AppleAppStore;
    static std::string AppleAppStoreDeveloper;
    static std::string AppId;
    // The web pages a desktop opens: the game's page (the share text carries
    // it), its rating page and the developer's other games.
    static std::string GamePage;
    static std::string RatePage;
    static std::string MoreGamesPage;

    // Replaces the defaults with the values of the links file; unknown names are ignored.
    static void Load();
    static void Apply(const std::string& fileText);
};
