#include "platform/media/SpriteAtlas.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/media/Media.h"

namespace engine {

SpritePtr SpriteAtlas::find(const std::string& name) const {
    for (const SpritePtr& s : sprites_)
        if (s && s->name == name) return s;
    return nullptr;
}

bool AtlasLoadOperation::isDone() const {
    if (taken_ || !pending_.valid()) return true;
    // A deferred read (no threads) is done whenever asked: result() runs it.
    return pending_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace engine
