// Recording a won level, and the message it earns.
//
// Recording unlocks the next level of the pack (never past its level count),
// writes the progress file, sets and stores a finished pack's flag (the three
// main packs, winter and extra) and tells the rate prompt. The message is the
// victory panel's title and text: the level, the pack or the whole game won.
#pragma once

#include "play/PlayRules.h"

class GameControl;
class UIReview;
class UIVictory;
struct LevelPack;

// The pack and level positions of a win, taken when the last column is solved.
struct WonLevel {
    int packnum = 0;
    int levelnum = 0;
};

// Records the win in the game's pack list, progress file and flags. Throws
// std::out_of_range when the pack list has no such pack.
WinKind RecordWin(const WonLevel& win, GameControl& game, UIReview* review);

// Opens `panel` with the title and text the win earned; the last win of the
// game hides the panel's next-level button; after a pack's last level it is
// captioned for the pack screen it leads to.
void ShowVictory(const WonLevel& win, WinKind kind, const LevelPack& pack, UIVictory& panel);
