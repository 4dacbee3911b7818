// The game's sound effects and tracks: loading them from the packaged
// "Audio/" folder and playing an effect from anywhere in the game.
//
//     GameSounds::Play(GameSounds::Tap);
//
// Effects play through SoundManager::PlaySound, so the sound switch and the
// effect volume apply. An effect that was not loaded, or a game without a
// sound manager, plays nothing: a missing sound never stops the game.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/Object.h"
#include "platform/media/AudioSource.h"

namespace Varnox::Utils {

class GameSounds {
public:
    enum Effect { Tap, Swap, Solved, Won, No };
    static constexpr int kEffectCount = 5;
    // Packaged paths of the effects, by Effect, and of the music tracks in
    // MusicPlayer order (menu, board).
    static constexpr std::array<const char*, kEffectCount> kEffectPaths = {"Audio/tap", "Audio/swap", "Audio/solved",
                                                                           "Audio/won", "Audio/no"};
    static constexpr std::array<const char*, 2> kTrackPaths = {"Audio/menu", "Audio/board"};

    // Plays the effect; answers its source, or empty when nothing plays.
    static engine::Ref<engine::AudioSource> Play(Effect effect);

    // Loads every effect for Play(); a missing file gets a warning line.
    // Answers how many loaded.
    static int LoadEffects();
    // The menu and board tracks for MusicPlayer::sounds; a missing one is an
    // empty entry, with a warning line.
    static std::vector<SoundPtr> LoadTracks();

    static void Set(Effect effect, SoundPtr sound);
    static SoundPtr Get(Effect effect);
    static void Clear();

private:
    static std::array<SoundPtr, kEffectCount>& effects();
};

}  // namespace Varnox::Utils
