/*
 * Holds the sound switches and volumes, keeps them in the settings store and turns clips into
 * playing sources. awake() reads the stored values; the setters change a member, store it and, for
 * music, apply it to the current source. A music clip gets a looping object that lasts until
 * another source replaces it, while an effect gets a temporary one. Switching music off stops the
 * source but keeps it, so that it can be played again later.
 */
#include "audio/SoundManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Varnox::Utils {

void SoundManager::awake() {
    Persistent<SoundManager>::awake();
    // A manager that is not the instance must not touch the settings.
    if (!isInstance()) return;
    if (!data) {
        engine::Log::error("SoundManager: no settings store set; the sound settings are neither read nor stored");
        return;
    }
    int m = 1, s = 1;
    data->GetKey<int>(MUSIC_ON, m, 1);
    data->GetKey<int>(SOUND_ON, s, 1);
    // Only 1 counts as on.
    MusicOn(m == 1);
    // Like MusicOn(), this also writes the value back: a stored 2 reads as off and is stored as 0.
    SfxOn(s == 1);
    // The member's present value is the default, so a missing key leaves the volume as it was.
    data->GetKey<float>(SOUND_VOLUME, _sfxVolume, _sfxVolume);
    data->GetKey<float>(MUSIC_VOLUME, _musicVolume, _musicVolume);
}

void SoundManager::MusicOn(bool on) {
    musicOn = on;
    Store<int>(MUSIC_ON, on ? 1 : 0);
    if (!BackgroundMusic) return;
    if (on)
        BackgroundMusic->play();
    else
        BackgroundMusic->stop();
}

void SoundManager::SfxOn(bool on) {
    sfxOn = on;
    Store<int>(SOUND_ON, on ? 1 : 0);
}

void SoundManager::MusicVolume(float volume) {
    _musicVolume = volume;
    Store<float>(MUSIC_VOLUME, volume);
    if (BackgroundMusic) BackgroundMusic->setVolume(volume);
}

// Applies to effects played from now on; those already sounding keep their volume.
void SoundManager::SfxVolume(float volume) {
    _sfxVolume = volume;
    Store<float>(SOUND_VOLUME, volume);
}

void SoundManager::PlayBackgroundMusic(engine::Ref<engine::AudioSource> Music) {
    if (BackgroundMusic && BackgroundMusic != Music) {
        // A source placed in the scene on the manager's own object (or above
        // it) goes alone: taking its object would take the manager with it.
        engine::GameObject& old = BackgroundMusic->gameObject();
        if (&old == &gameObject() || gameObject().isDescendantOf(old))
            BackgroundMusic->destroy();
        else
            old.destroy();
    }
    BackgroundMusic = Music;
    if (!Music) return;
    // Set up even while music is off: switching music on later only plays the
    // source, and a track must still loop at the music volume then.
    Music->setVolume(_musicVolume);
    Music->loop = true;
    if (!musicOn) return;
    // Stopped first so that a source already playing starts again from the beginning.
    Music->stop();
    Music->play();
}

void SoundManager::PlayBackgroundMusic(const engine::AudioClipPtr& music, engine::Vec3 location) {
    if (!music) {
        engine::Log::error("No AudioClip, Sir!: SoundManager.PlayBackgroundMusic");
        return;
    }
    engine::GameObject& object = engine::GameObject::create("Music");
    object.setWorldPosition(location);
    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = music;
    source.setVolume(_musicVolume);
    source.spatialBlend = 0;
    // The other overload replaces the old source, makes this one loop and heeds the music switch.
    PlayBackgroundMusic(engine::Ref<engine::AudioSource>(source));
}

engine::Ref<engine::AudioSource> SoundManager::PlaySound(const engine::AudioClipPtr& Sfx, engine::Vec3 Location) {
    if (!sfxOn) return {};
    if (!Sfx) {
        engine::Log::error("No AudioClip, Sir!: SoundManager.PlaySound");
        return {};
    }
    engine::GameObject& object = engine::GameObject::create("TempAudio");
    object.setWorldPosition(Location);
    auto& source = object.addComponent<engine::AudioSource>();
    source.clip = Sfx;
    source.setVolume(_sfxVolume);
    source.play();
    // The object goes once the clip has had time to play through. Each call makes its own, so
    // effects can overlap.
    engine::Engine::current().destroyAfter(object, Sfx->length());
    return source;
}

void SoundManager::ResumeMusic() {
    if (!BackgroundMusic) return;
    if (musicOn)
        BackgroundMusic->play();
    else
        BackgroundMusic->stop();
}

void SoundManager::onApplicationPause(bool paused) {
    // Only the return from a pause is handled here; stopping the music is left to the loss of
    // focus.
    if (!paused) ResumeMusic();
}

void SoundManager::onApplicationFocus(bool focused) {
    if (focused)
        ResumeMusic();
    else if (BackgroundMusic)
        BackgroundMusic->stop();
}

void SoundManager::fields(engine::FieldVisitor& v) {
    v("musicOn", musicOn)("sfxOn", sfxOn)("_musicVolume", _musicVolume)("_sfxVolume", _sfxVolume)("BackgroundMusic",
                                                                                                  BackgroundMusic);
}

}  // namespace Varnox::Utils
