// A component that plays one clip, like a speaker placed on an object.
//
// play() starts the clip from its beginning (stopping what this source
// played before); the sound stops when the source is stopped, disabled or
// destroyed. Volume changes reach a playing sound at once. spatialBlend is
// kept (0 = plain stereo, 1 = placed in space) but every sound plays as stereo.
// With no audio device installed nothing plays and isPlaying() is false.
#pragma once

#include "platform/core/Component.h"
#include "platform/media/AudioDevice.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioClipPtr clip;
    bool loop = false;
    float spatialBlend = 1;

    float volume() const { return volume_; }
    void setVolume(float volume);

    void play();
    void stop();
    bool isPlaying() const;

    void onDisable() override { stop(); }
    void fields(FieldVisitor& v) override;

    // A copy is silent: it shares the settings, not the sound.
    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : ComponentOf<AudioSource>(o), clip(o.clip), loop(o.loop), spatialBlend(o.spatialBlend), volume_(o.volume_) {}

private:
    float volume_ = 1;
    int voice_ = -1;
};

}  // namespace engine
