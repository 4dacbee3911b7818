/*
 * Holds addresses as static strings that start with built-in values and can be overwritten by
 * name. Load fetches the settings text and passes it to Apply, which changes only the names it
 * finds, so a partial file leaves the other defaults standing. The strings are shared by the whole
 * program: a copy taken before Load runs keeps the default.
 */
#include "social/GameLinks.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/store/Storage.h"

std::string GameLinks::GooglePlayStore = "https://play.google.com/store/apps/details?id=games.kindred.puzzle";
std::string GameLinks::GoooglePlayStoreDeveloper = "https://play.google.com/store/apps/developer?id=Kindred+Games";
std::string GameLinks::AmazonStore = "https://www.amazon.com/dp/kindred-puzzle";
std::string GameLinks::AmazonStoreDeveloper = "amzn://apps/android?showAll=1&p=games.kindred.puzzle";
std::string GameLinks::AppleAppStore = "https://apps.apple.com/app/kindred-puzzle/id0000000000";
std::string GameLinks::AppleAppStoreDeveloper = "https://apps.apple.com/developer/kindred-games/id0000000000";
std::string GameLinks::AppId = "games.kindred.puzzle";
std::string GameLinks::GamePage = "https://kindred.games/";
std::string GameLinks::RatePage = "https://kindred.games/rate";
std::string GameLinks::MoreGamesPage = "https://kindred.games/more";

void GameLinks::Apply(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the newline only, so Windows line ends would leave a carriage return at
        // the end of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first equals sign, so a value may hold more of them: "RatePage=a?id=b"
        // gives "a?id=b". Spaces are not trimmed, so a name followed by a space matches nothing.
        std::string name = line.substr(0, eq), value = line.substr(eq + 1);
        // A repeated name takes the value of its last line, and an empty value replaces the
        // default with an empty string.
        if (name == "GooglePlayStore")
            GooglePlayStore = value;
        else if (name == "GoooglePlayStoreDeveloper")
            GoooglePlayStoreDeveloper = value;
        else if (name == "AmazonStore")
            AmazonStore = value;
        else if (name == "AmazonStoreDeveloper")
            AmazonStoreDeveloper = value;
        else if (name == "AppleAppStore")
            AppleAppStore = value;
        else if (name == "AppleAppStoreDeveloper")
            AppleAppStoreDeveloper = value;
        else if (name == "AppId")
            AppId = value;
        else if (name == "GamePage")
            GamePage = value;
        else if (name == "RatePage")
            RatePage = value;
        else if (name == "MoreGamesPage")
            MoreGamesPage = value;
    }
}

void GameLinks::Load() {
    // Without a storage, as without the file, the current values simply stay.
    if (!engine::Storage::exists()) return;
    if (auto text = engine::Storage::current().resources().loadText("Settings/links")) Apply(*text);
}
