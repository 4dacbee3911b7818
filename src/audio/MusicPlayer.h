// The music player: holds the game's tracks and starts the menu track.
//
// `sounds[0]` is the menu track, `sounds[1]` the board track. Unlike the other
// single instances the newest player wins: a later player destroys the earlier
// player component at its creation.
#pragma once

#include <vector>

#include "audio/Sound.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Varnox::Utils {

class MusicPlayer : public engine::ComponentOf<MusicPlayer> {
public:
    static constexpr int kMenuTrack = 0;
    static constexpr int kBoardTrack = 1;

    std::vector<SoundPtr> sounds;

    static engine::Ref<MusicPlayer> Instance;

    void awake() override;
    // Plays the menu track through the sound manager.
    void start() override;

    // Stops the background music and starts `track` of the live player in
    // its place; without a sound manager nothing happens, without the track
    // the music only stops.
    static void SwitchTo(int track);
};

}  // namespace Varnox::Utils
