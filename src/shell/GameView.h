// The game's screens by number. A screen's number is also its position in the
// screen switcher's list, so the values must not change.
#pragma once

enum class GameView : int {
    MainMenu = 0,
    PackSelect = 1,
    LevelSelect = 2,
    PlayGame = 3,
    AreYouSure = 4,
    Pause = 5,
    LanguageSelect = 6,
};
