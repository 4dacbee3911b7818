/*
 * Turns queued events into input state that holds for one frame. beginFrame() first ages the
 * previous state, then takes over the queue and replays it in arrival order; key queries search
 * the lists this leaves behind. Window events change nothing here and are only passed on through
 * frameEvents().
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace engine {

bool Input::getKeyUp(Key key) const { return std::find(keysUp_.begin(), keysUp_.end(), key) != keysUp_.end(); }

bool Input::getKeyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

void Input::beginFrame() {
    // Touches that ended last frame are gone now; the rest stand still until moved.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    keysUp_.clear();
    keysDown_.clear();
    // Swapping keeps the storage of both vectors for reuse and leaves the events readable for the
    // whole frame.
    frame_.swap(queued_);
    queued_.clear();

    for (const InputEvent& event : frame_) {
        if (auto* p = std::get_if<PointerEvent>(&event)) {
            if (p->source == PointerSource::Mouse) {
                mouse_ = p->position;
                // Other button numbers still move the pointer but would fall outside buttons_.
                if (p->id >= 0 && p->id < 3) {
                    if (p->type == PointerEvent::Type::Down) buttons_[p->id] = true;
                    if (p->type == PointerEvent::Type::Up || p->type == PointerEvent::Type::Cancel)
                        buttons_[p->id] = false;
                }
                continue;
            }
            auto it =
                std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p->id; });
            switch (p->type) {
                case PointerEvent::Type::Down:
                    if (it == touches_.end()) touches_.push_back({p->id, p->position, {}, TouchPhase::Began});
                    break;
                case PointerEvent::Type::Move:
                    if (it != touches_.end()) {
                        // Several moves in one frame add up: from 10 to 14 to 11 gives a delta of
                        // 1.
                        it->deltaPosition = it->deltaPosition + (p->position - it->position);
                        it->position = p->position;
                        // A touch that began this frame stays Began even when it also moved, so
                        // its start is not missed.
                        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                    }
                    break;
                case PointerEvent::Type::Up:
                case PointerEvent::Type::Cancel:
                    if (it != touches_.end()) {
                        it->position = p->position;
                        it->phase = p->type == PointerEvent::Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                    }
                    break;
            }
        } else if (auto* k = std::get_if<KeyEvent>(&event)) {
            if (k->key == Key::Unknown) continue;
            (k->down ? keysDown_ : keysUp_).push_back(k->key);
            // Changes only with a recognised key event, so it carries over between frames.
            shift_ = k->shift;
        }
    }
}

}  // namespace engine
