// The game's screens by number. A screen's number is also its position in the
// screen switcher's list, so the values must not change.
#pragma once

#include <array>
#include <string_view>

enum class GameView : int {
    MainMenu = 0,
    PackSelect = 1,
    LevelSelect = 2,
    PlayGame = 3,
    AreYouSure = 4,
    Pause = 5,
    LanguageSelect = 6,
};

inline constexpr int kGameViewCount = 7;

// Each screen's name by number, as the developer tools print and accept it.
inline constexpr std::array<std::string_view, kGameViewCount> kGameViewNames{
    "MainMenu", "PackSelect", "LevelSelect", "PlayGame", "AreYouSure", "Pause", "LanguageSelect"};
