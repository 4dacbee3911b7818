/*
 * Plays a clip through the installed audio device. voice_ ties the source to its sound: play()
 * stores the number the device answers, stop() puts it back to -1, and a negative number keeps
 * calls from reaching the device.
 */
#include "platform/media/AudioSource.h"

#include "platform/media/Media.h"

namespace engine {

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
    if (AudioDevice* device = Media::audio(); device && voice_ >= 0) device->setVolume(voice_, volume_);
}

void AudioSource::play() {
    AudioDevice* device = Media::audio();
    if (!device) return;
    // Comes before the checks, so a refused play() still ends the earlier sound.
    stop();
    if (!clip || !isActiveAndEnabled()) return;
    voice_ = device->play(*clip, volume_, loop);
}

void AudioSource::stop() {
    AudioDevice* device = Media::audio();
    if (device && voice_ >= 0) device->stop(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = Media::audio();
    return device && voice_ >= 0 && device->isPlaying(voice_);
}

void AudioSource::fields(FieldVisitor& v) {
    std::string clipName = clip ? clip->name() : "";
    v("clip", clipName)("volume", volume_)("loop", loop)("spatialBlend", spatialBlend);
}

}  // namespace engine
