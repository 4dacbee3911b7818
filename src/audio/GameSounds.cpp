/*
 * Keeps one table of loaded sounds with a slot for each Effect. LoadEffects() or Set() fills it,
 * and Play() looks a sound up through Get() and hands its clip to the sound manager. LoadTracks()
 * leaves the table alone and gives its list to the caller.
 */
#include "audio/GameSounds.h"

#include "audio/SoundManager.h"
#include "platform/core/Log.h"

namespace Varnox::Utils {

namespace {

SoundPtr loadOrWarn(const char* path) {
    SoundPtr sound = LoadSound(path);
    if (!sound) engine::Log::warning(std::string("GameSounds: no sound at \"") + path + "\"");
    return sound;
}

bool valid(GameSounds::Effect effect) {
    int i = static_cast<int>(effect);  // an Effect may hold any int
    return i >= 0 && i < GameSounds::kEffectCount;
}

}  // namespace

std::array<SoundPtr, GameSounds::kEffectCount>& GameSounds::effects() {
    // Built on first use, so it exists whichever caller comes first.
    static std::array<SoundPtr, kEffectCount> loaded;
    return loaded;
}

engine::Ref<engine::AudioSource> GameSounds::Play(Effect effect) {
    SoundPtr sound = Get(effect);
    SoundManager* manager = SoundManager::Instance();
    if (!sound || !sound->clip || !manager) return {};
    return manager->PlaySound(sound->clip, engine::Vec3{});
}

int GameSounds::LoadEffects() {
    int count = 0;
    for (int i = 0; i < kEffectCount; ++i) {
        effects()[i] = loadOrWarn(kEffectPaths[i]);
        if (effects()[i]) ++count;
    }
    return count;
}

std::vector<SoundPtr> GameSounds::LoadTracks() {
    std::vector<SoundPtr> tracks;
    // A failed load is still pushed: the music player picks tracks by position, and a skipped
    // entry would shift the later ones.
    for (const char* path : kTrackPaths) tracks.push_back(loadOrWarn(path));
    return tracks;
}

void GameSounds::Set(Effect effect, SoundPtr sound) {
    if (valid(effect)) effects()[effect] = std::move(sound);
}

SoundPtr GameSounds::Get(Effect effect) { return valid(effect) ? effects()[effect] : nullptr; }

void GameSounds::Clear() { effects() = {}; }

}  // namespace Varnox::Utils
