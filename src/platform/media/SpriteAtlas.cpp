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
    return pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace engine
