/*
 * Finds the game's shared objects through the GameControl and AsyncPreloaderHackfix singletons and
 * wraps the calls the menus make on them. Pointers are looked up anew on each call, so callers
 * should test them and not keep them. LoadLevelOnBoard and LastPlayedPack form a pair: one stores
 * a pack id in the preferences, the other turns it back into a list position.
 */
#include "menus/MenuLinks.h"

#include <iterator>
#include <stdexcept>

#include "audio/GameSounds.h"
#include "audio/MusicPlayer.h"
#include "images/AsyncPreloaderHackfix.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "play/PlayControl.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Storage.h"
#include "shell/GameControl.h"
#include "shell/ViewsControl.h"

namespace menus {

std::vector<LevelPack>* PackList() {
    GameControl* control = GameControl::me.get();
    if (!control || !control->levelsLoader) return nullptr;
    return &control->levelsLoader->LevelPacks;
}

std::vector<LevelPack>* LoadedPacks() {
    GameControl* control = GameControl::me.get();
    if (!control || !control->levelsLoaded) return nullptr;
    return PackList();
}

ViewsControl* Views() {
    GameControl* control = GameControl::me.get();
    return control ? control->viewsControl.get() : nullptr;
}

const std::string& TranslateLowerCased(const std::string& name) { return ::Translate(LowerCased(name)); }

void PlayTapSound() { Varnox::Utils::GameSounds::Play(Varnox::Utils::GameSounds::Tap); }

void StartBoardMusic() { Varnox::Utils::MusicPlayer::SwitchTo(Varnox::Utils::MusicPlayer::kBoardTrack); }

engine::GameObject* LoadingScreen() {
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    return preloader ? preloader->Loadingscreen.get() : nullptr;
}

void ShowLoadingScreen(bool shown) {
    if (engine::GameObject* screen = LoadingScreen()) screen->setActive(shown);
}

// A routine needs a running host, so a preloader that is inactive in the hierarchy counts as none;
// StartPlayLevel then uses its fallback component.
engine::Component* LoadingScreenOwner() {
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    if (!preloader || !preloader->gameObject().activeInHierarchy()) return nullptr;
    return preloader;
}

void LoadLevelOnBoard() {
    GameControl* control = GameControl::me.get();
    std::vector<LevelPack>* packs = PackList();
    ViewsControl* views = Views();
    // The id is stored before the deal, so a deal that throws still leaves this pack as the last
    // one. An out-of-range packnum skips only the storing; the board is still asked to load.
    if (packs && views && views->packnum >= 0 && views->packnum < static_cast<int>(packs->size()) &&
        engine::Storage::exists())
        engine::Prefs().setInt(kLastPackKey, (*packs)[static_cast<std::size_t>(views->packnum)].id);
    if (control && control->playControl) control->playControl->LoadLevel(true);
}

bool PackFinished(int position) {
    GameControl* control = GameControl::me.get();
    const bool* flag = control ? control->PackFlag(position) : nullptr;
    return flag && *flag;
}

int LastPlayedPack() {
    std::vector<LevelPack>* packs = LoadedPacks();
    if (!packs || !engine::Storage::exists() || !engine::Prefs().hasKey(kLastPackKey)) return -1;
    const int id = engine::Prefs().getInt(kLastPackKey);
    // Matching by id keeps the preference valid when packs change places in the list. An id that
    // is no longer there gives -1, which hides Continue.
    for (std::size_t i = 0; i < packs->size(); ++i)
        if ((*packs)[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace menus
