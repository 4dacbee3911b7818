// Moving on from the board: to the next level of the pack, or back to the
// level screen with the menu music.
#pragma once

class ViewsControl;
struct LevelPack;

namespace navigation {

// Whether level `levelnum` is the last of `pack`: after it the next-level
// control leads to the pack screen.
bool LastOfPack(int levelnum, const LevelPack& pack);
// The translation key of the next-level controls' caption after level
// `levelnum`: where they lead.
const char* NextControlCaption(int levelnum, const LevelPack& pack);

// Points the switcher at the level after the current one of `pack` and
// answers true; after the pack's last level it shows the pack screen instead
// and answers false.
bool ToNextLevel(ViewsControl& views, const LevelPack& pack);

// Closes the pause screen, shows the level screen and starts the menu track
// in place of the board's music.
void ToLevelSelect(ViewsControl& views);

}  // namespace navigation
