/*
 * Wraps a loaded clip in a shared Sound, so a non-empty result carries a clip.
 */
#include "audio/Sound.h"

#include "platform/media/Media.h"

namespace Varnox::Utils {

SoundPtr LoadSound(const std::string& path) {
    engine::AudioClipPtr clip = engine::Media::loadClip(path);
    if (!clip) return nullptr;
    return std::make_shared<Sound>(Sound{std::move(clip)});
}

}  // namespace Varnox::Utils
