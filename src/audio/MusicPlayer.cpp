/*
 * Makes the newest player the current one and passes its tracks to the sound manager, which does
 * the playing; SwitchTo() reaches the player through Instance.
 */
#include "audio/MusicPlayer.h"

#include <stdexcept>

#include "audio/SoundManager.h"

namespace Varnox::Utils {

engine::Ref<MusicPlayer> MusicPlayer::Instance;

void MusicPlayer::awake() {
    // The earlier player is destroyed before Instance moves on, while it can still be reached
    // through it.
    if (Instance && Instance.get() != this) Instance->destroy();
    Instance = this;
}

void MusicPlayer::start() {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) throw std::runtime_error("MusicPlayer.start: no SoundManager");
    // A missing track reaches the manager as no clip, which logs it.
    engine::AudioClipPtr menu;
    if (static_cast<int>(sounds.size()) > kMenuTrack && sounds[kMenuTrack]) menu = sounds[kMenuTrack]->clip;
    manager->PlayBackgroundMusic(menu, engine::Vec3{});
}

void MusicPlayer::SwitchTo(int track) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Stopped before the track is checked, so a bad track number leaves silence.
    if (sound->BackgroundMusic) sound->BackgroundMusic->stop();
    MusicPlayer* player = Instance.get();
    if (!player || track < 0 || static_cast<int>(player->sounds.size()) <= track) return;
    if (const SoundPtr& chosen = player->sounds[static_cast<std::size_t>(track)])
        sound->PlayBackgroundMusic(chosen->clip, engine::Vec3{});
}

}  // namespace Varnox::Utils
