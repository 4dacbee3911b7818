// A sound asset: one audio clip, made once and referenced from the scene
// (the music player's tracks, the sound button, the game's effects).
#pragma once

#include <memory>
#include <string>

#include "platform/media/AudioDevice.h"

namespace Varnox::Utils {

struct Sound {
    engine::AudioClipPtr clip;
};

using SoundPtr = std::shared_ptr<Sound>;

// The sound of a packaged clip ("Audio/tap" reads Audio/tap.wav, else .ogg),
// or empty when there is no such clip.
SoundPtr LoadSound(const std::string& path);

}  // namespace Varnox::Utils
