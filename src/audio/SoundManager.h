// The sound manager: the music and sound-effect switches and volumes, and the
// one background music source.
//
// One instance for the whole run (Persistent). At creation it reads its four
// settings through `data`; a missing key takes its default (music and effects
// on, music volume 0.3, effect volume 1.0), which is written back. Every write
// of a property stores it at once. Music stops when the app loses focus and
// starts again from the beginning when it regains focus or resumes, if music
// is on. Effects play on short-lived "TempAudio" objects, none while effects
// are off.
#pragma once

#include <memory>

#include "data/ISaveData.h"
#include "data/Persistent.h"
#include "platform/core/Math.h"
#include "platform/media/AudioSource.h"

namespace Varnox::Utils {

class SoundManager : public Persistent<SoundManager> {
public:
    static constexpr const char* MUSIC_VOLUME = "MUSIC_VOLUME";
    static constexpr const char* SOUND_VOLUME = "SOUND_VOLUME";
    static constexpr const char* MUSIC_ON = "MUSIC_ON";
    static constexpr const char* SOUND_ON = "SOUND_ON";

    // Where the settings are read and written; set in the scene.
    std::shared_ptr<ISaveData> data;
    bool musicOn = true;
    bool sfxOn = true;
    float _musicVolume = 0.3f;  // 0 to 1
    float _sfxVolume = 1.0f;    // 0 to 1
    // Plays the current background track; callers stop it before changing tracks.
    engine::Ref<engine::AudioSource> BackgroundMusic;

    void awake() override;

    bool MusicOn() const { return musicOn; }
    // Stores the switch; stops the music, or plays it from the start.
    void MusicOn(bool on);
    bool SfxOn() const { return sfxOn; }
    // Stores the switch; effects already playing go on.
    void SfxOn(bool on);
    float MusicVolume() const { return _musicVolume; }
    void MusicVolume(float volume);
    float SfxVolume() const { return _sfxVolume; }
    void SfxVolume(float volume);

    // Makes `Music` the background source (destroying the previous one's
    // object) and plays it, looping, when music is on.
    virtual void PlayBackgroundMusic(engine::Ref<engine::AudioSource> Music);
    // A new "Music" object at `location` playing `music` as the background.
    virtual void PlayBackgroundMusic(const engine::AudioClipPtr& music, engine::Vec3 location);
    // A one-shot effect on a "TempAudio" object that goes after the clip's
    // length; empty when effects are off (nothing is created).
    virtual engine::Ref<engine::AudioSource> PlaySound(const engine::AudioClipPtr& Sfx, engine::Vec3 Location);

    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;

    void fields(engine::FieldVisitor& v) override;

private:
    void ResumeMusic();
    template <class T>
    void Store(const char* key, const T& value) {
        if (data) data->SetKey<T>(key, value);
    }
};

}  // namespace Varnox::Utils
