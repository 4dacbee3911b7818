// Sound output as the engine sees it: clips loaded from files, played on
// voices. A back end implements it (SDL mixer, or null).
//
// A device that failed to open still works as an object: it loads nothing
// useful and plays nothing, and every call answers as if the sound had ended.
// Voices are numbered by the device; -1 is "no voice", and calls on a voice
// that ended or never was are ignored.
#pragma once

#include <memory>
#include <string>

namespace engine {

// A loaded sound. The back end derives from it to hold its samples.
class AudioClip {
public:
    explicit AudioClip(std::string name, float lengthSeconds = 0) : name_(std::move(name)), length_(lengthSeconds) {}
    virtual ~AudioClip() = default;
    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds

private:
    std::string name_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // False when the device could not open (no sound card): it plays nothing.
    virtual bool isOpen() const = 0;
    // The clip in `path` (WAV or OGG), named by its file stem; empty when it cannot be read.
    virtual AudioClipPtr loadClip(const std::string& path) = 0;
    // Starts `clip` from its beginning; answers the voice, or -1.
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setVolume(int voice, float volume) = 0;  // 0 to 1
};

}  // namespace engine
