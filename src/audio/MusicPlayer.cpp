#include "audio/MusicPlayer.h"

#include <stdexcept>

#include "audio/SoundManager.h"

namespace Varnox::Utils {

engine::Ref<MusicPlayer> MusicPlayer::Instance;

void MusicPlayer::awake() {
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

}  // namespace Varnox::Utils
