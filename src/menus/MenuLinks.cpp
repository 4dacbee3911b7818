#include "menus/MenuLinks.h"

#include <stdexcept>

#include "audio/GameSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "images/AsyncPreloaderHackfix.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "play/PlayControl.h"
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

const std::string& Translate(const std::string& key) {
    LanguageManager* language = LanguageManager::instance.get();
    if (!language) throw std::runtime_error("no language manager to translate \"" + key + "\"");
    return language->Get(key);
}

const std::string& TranslateLowerCased(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return Translate(key);
}

void PlayTapSound() { Varnox::Utils::GameSounds::Play(Varnox::Utils::GameSounds::Tap); }

void StartBoardMusic() {
    using namespace Varnox::Utils;
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (sound->BackgroundMusic) sound->BackgroundMusic->stop();
    MusicPlayer* player = MusicPlayer::Instance.get();
    if (!player || player->sounds.size() <= MusicPlayer::kBoardTrack) return;
    const SoundPtr& track = player->sounds[MusicPlayer::kBoardTrack];
    if (track) sound->PlayBackgroundMusic(track->clip, engine::Vec3{0, 0, 0});
}

engine::GameObject* LoadingScreen() {
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    return preloader ? preloader->Loadingscreen.get() : nullptr;
}

void ShowLoadingScreen(bool shown) {
    if (engine::GameObject* screen = LoadingScreen()) screen->setActive(shown);
}

engine::Component* LoadingScreenOwner() {
    AsyncPreloaderHackfix* preloader = AsyncPreloaderHackfix::instance.get();
    if (!preloader || !preloader->gameObject().activeInHierarchy()) return nullptr;
    return preloader;
}

void LoadLevelOnBoard() {
    GameControl* control = GameControl::me.get();
    if (control && control->playControl) control->playControl->LoadLevel(true);
}

}  // namespace menus
