/*
 * Translates one SDL event at a time into zero or more engine input events, appended to the
 * caller's list. translate() switches on the event type and hands key codes, buttons and
 * coordinates to small helpers. The presses it has let through are remembered in held_, fingers_
 * and fingerAt_, and those records decide whether a later release still counts. Losing focus
 * empties them through cancelPresses(), which emits a cancel for each. Positions and resize events
 * are computed from metrics_, so the result depends on what setMetrics() last stored.
 */
#include "platform/backend/sdl/SdlEvents.h"

namespace engine::sdl {

// Keys that map to Unknown are dropped by translate(), so a key the game is to see needs a case
// here first.
Key SdlEventTranslator::keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_F12:
            return Key::F12;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            return Key::Unknown;
    }
}

// The result doubles as an index into held_ and as the pointer id, so it must stay within 0 to 2
// or be negative. SDL numbers middle before right, hence a table and not a subtraction.
int SdlEventTranslator::buttonFor(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// With a 540 × 960 point window over 1080 × 1920 pixels both scales are 2, so the mouse at (100,
// 200) gives (200, 1920 - 400) = (200, 1520).
Vec2 SdlEventTranslator::mousePosition(int x, int y) const {
    const WindowMetrics& m = metrics_;
    // A window with no size in points falls back to a scale of 1, which avoids dividing by zero.
    float sx = m.pointWidth > 0 ? float(m.pixelWidth) / float(m.pointWidth) : 1.0f;
    float sy = m.pointHeight > 0 ? float(m.pixelHeight) / float(m.pointHeight) : 1.0f;
    return {float(x) * sx, float(m.pixelHeight) - float(y) * sy};
}

// Normalised input needs only the pixel size: at 1080 × 1920, (0.25, 0.25) gives (270, 1440).
Vec2 SdlEventTranslator::fingerPosition(float u, float v) const {
    return {u * float(metrics_.pixelWidth), (1.0f - v) * float(metrics_.pixelHeight)};
}

int SdlEventTranslator::fingerDown(SDL_TouchID device, SDL_FingerID finger) {
    auto key = std::make_pair(device, finger);
    // A second touch-down of a finger already known keeps its id and adds no entry.
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    auto taken = [&](int candidate) {
        for (auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
    // With ids 0 and 2 in use, 0 is taken and 1 is returned. The search ends because fingers_ is
    // finite.
    int id = 0;
    while (taken(id)) ++id;
    fingers_[key] = id;
    return id;
}

// A focus event carries no pointer position, so each cancel uses the last one stored, in mouseAt_
// or fingerAt_.
void SdlEventTranslator::cancelPresses(std::vector<InputEvent>& out) {
    for (int button = 0; button < 3; ++button) {
        if (!held_[button]) continue;
        // Once this is cleared, translate() ignores the button's late release.
        held_[button] = false;
        PointerEvent p;
        p.type = PointerEvent::Type::Cancel;
        p.source = PointerSource::Mouse;
        p.id = button;
        p.position = mouseAt_;
        out.push_back(p);
    }
    for (auto& [id, at] : fingerAt_) {
        PointerEvent p;
        p.type = PointerEvent::Type::Cancel;
        p.source = PointerSource::Touch;
        p.id = id;
        p.position = at;
        out.push_back(p);
    }
    // Both maps go together, since they describe the same fingers. Later moves and lifts of these
    // fingers find no entry and are dropped, and the next touch-down starts again from id 0.
    fingerAt_.clear();
    fingers_.clear();
}

void SdlEventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = buttonFor(e.button.button);
            if (button < 0) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only releases are checked against held_; a press is always passed on and recorded.
            if (!down && !held_[button]) return;
            held_[button] = down;
            PointerEvent p;
            p.type = down ? PointerEvent::Type::Down : PointerEvent::Type::Up;
            p.source = PointerSource::Mouse;
            p.id = button;
            p.position = mouseAt_ = mousePosition(e.button.x, e.button.y);
            out.push_back(p);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            PointerEvent p;
            p.type = PointerEvent::Type::Move;
            p.source = PointerSource::Mouse;
            // A move belongs to the button that drags, so that a right-button
            // drag reaches the pointer that pressed.
            Uint32 held = e.motion.state;
            // Left wins over right, and right over middle: right and middle held together give 1.
            // With none of the three held, a plain hover keeps id 0.
            p.id = 0;
            if (!(held & SDL_BUTTON_LMASK) && (held & SDL_BUTTON_RMASK))
                p.id = 1;
            else if (!(held & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) && (held & SDL_BUTTON_MMASK))
                p.id = 2;
            p.position = mouseAt_ = mousePosition(e.motion.x, e.motion.y);
            out.push_back(p);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Asked for every lift, ours or not, so that no cancel is left to mark a later finger.
            const bool cancelled = e.type == SDL_FINGERUP && fingerCancelled && fingerCancelled(e.tfinger.fingerId);
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            PointerEvent p;
            p.source = PointerSource::Touch;
            p.position = fingerPosition(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) {
                p.type = PointerEvent::Type::Down;
                p.id = fingerDown(key.first, key.second);
            } else {
                // A finger that touched down before we watched is not ours.
                auto it = fingers_.find(key);
                if (it == fingers_.end()) return;
                p.id = it->second;
                if (e.type == SDL_FINGERUP) {
                    p.type = cancelled ? PointerEvent::Type::Cancel : PointerEvent::Type::Up;
                    // The id was copied into the event above, because erasing invalidates the
                    // iterator. From here the id is free for the next finger.
                    fingers_.erase(it);
                } else {
                    p.type = PointerEvent::Type::Move;
                }
            }
            // Keeps fingerAt_ in step with fingers_, so that cancelPresses() reports only fingers
            // still down, each where it was last seen.
            if (e.type == SDL_FINGERUP)
                fingerAt_.erase(p.id);
            else
                fingerAt_[p.id] = p.position;
            out.push_back(p);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = keyFor(e.key.keysym.sym);
            if (key == Key::Unknown) return;
            // Holding Enter, Space, Escape or F12 therefore gives a single press, while arrows,
            // Tab and Backspace go on repeating.
            if (e.key.repeat) {
                bool moves = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right ||
                             key == Key::Tab || key == Key::Backspace;
                if (!moves) return;
            }
            KeyEvent k;
            k.key = key;
            k.down = e.type == SDL_KEYDOWN;
            k.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            out.push_back(k);
            return;
        }
        case SDL_WINDOWEVENT: {
            WindowEvent w;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The cancels are appended before the FocusLost event, so a reader going
                    // through the list in order sees presses end first.
                    cancelPresses(out);
                    w.type = WindowEvent::Type::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    w.type = WindowEvent::Type::FocusGained;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Minimized followed by hidden yields one event, as the flag is already set
                    // for the second.
                    if (minimized_) return;
                    minimized_ = true;
                    w.type = WindowEvent::Type::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    // A window shown or maximised without having been minimised or hidden reports
                    // nothing.
                    if (!minimized_) return;
                    minimized_ = false;
                    w.type = WindowEvent::Type::Restored;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    w.type = WindowEvent::Type::Resized;
                    // The size comes from the metrics in pixels, not from the event's own numbers,
                    // which SDL gives in window coordinates.
                    w.width = metrics_.pixelWidth;
                    w.height = metrics_.pixelHeight;
                    break;
                default:
                    // Returns instead of breaking, so that no WindowEvent without a chosen type is
                    // appended.
                    return;
            }
            out.push_back(w);
            return;
        }
        case SDL_QUIT: {
            WindowEvent w;
            w.type = WindowEvent::Type::Quit;
            out.push_back(w);
            return;
        }
        default:
            return;
    }
}

}  // namespace engine::sdl
