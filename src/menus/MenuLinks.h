// What the pack and level screens reach outside the menus: the pack list,
// the screen switcher, translations, the loading screen, music and the board.
//
// Every call into another part of the game goes through here, so a missing
// piece of the scene (no controller yet, no sound manager, no loading screen)
// is answered in one place: lookups answer null and actions do nothing.
// Translations are the exception: a key that must exist throws when it does not.
#pragma once

#include <string>
#include <vector>

#include "localization/LanguageManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "puzzle/LevelPack.h"

class ViewsControl;

namespace menus {

// The level loader's pack list, or null while there is no controller or loader.
std::vector<LevelPack>* PackList();
// The pack list once the controller reports every pack read; null before.
std::vector<LevelPack>* LoadedPacks();
// The screen switcher, or null.
ViewsControl* Views();

using ::Translate;
// Translate() of `name` with its ASCII capitals lowered: pack names and
// captions are written capitalised, their keys are not.
const std::string& TranslateLowerCased(const std::string& name);

// The tap of a menu button.
void PlayTapSound();
// Stops the background music and starts the board track in its place.
void StartBoardMusic();

// The loading screen shown while a level is being prepared, or null.
engine::GameObject* LoadingScreen();
void ShowLoadingScreen(bool shown);
// A component that stays active while the board replaces the level screen, to
// run the sequence that hides the loading screen again; null when none.
engine::Component* LoadingScreenOwner();

// Deals level `levelnum` of pack `packnum` onto the board, and remembers
// that pack as the one played last.
void LoadLevelOnBoard();

// The pack-completion flag of the pack at that position (false for none).
bool PackFinished(int position);
// Preference key of the id of the pack played last.
inline constexpr const char* kLastPackKey = "LastPack";
// Position in the pack list of the pack played last, or -1.
int LastPlayedPack();

}  // namespace menus
