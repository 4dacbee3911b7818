// The audio device with no sound card: it plays into nothing and remembers
// every play, so tests can tell which sounds the game started.
//
// A voice plays until it is stopped or, when not looping, until its clip's
// length has passed by the time given to advance(); tests move that clock.
// Clip lengths come from a WAV file's header; other files get 1 second.
// Made closed (open = false) it behaves as a device that failed to open.
// Made forgetful (remember = false: the game's own stand-in for a missing
// sound card, which may play for a million levels) it keeps no record of
// plays and forgets voices once they end, so its memory stays flat.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/media/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    struct Play {
        std::string clip;
        float volume;
        bool loop;
        int voice;
    };

    explicit NullAudioDevice(bool open = true, bool remember = true) : open_(open), remember_(remember) {}

    bool isOpen() const override { return open_; }
    AudioClipPtr loadClip(const std::string& path) override;
    int play(const AudioClip& clip, float volume, bool loop) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;

    // A clip that needs no file.
    static AudioClipPtr makeClip(const std::string& name, float seconds);
    void advance(float seconds) { clock_ += seconds; }

    const std::vector<Play>& plays() const { return plays_; }
    float voiceVolume(int voice) const;
    int playingCount() const;
    // Voices it keeps track of, ended ones included.
    std::size_t voicesKept() const { return voices_.size(); }

private:
    struct Voice {
        double endsAt;  // < 0: loops until stopped
        float volume;
    };
    bool open_;
    bool remember_;
    double clock_ = 0;
    int nextVoice_ = 1;
    std::map<int, Voice> voices_;
    std::vector<Play> plays_;
};

}  // namespace engine
