// Turns SDL's events into the engine's input events: the one place where
// SDL's coordinates, ids and key codes meet the game's.
//
// Promises:
//  - positions are pixels of the drawable from the bottom-left corner, y up:
//    a mouse at window point (x, y) reads (x, H - y) scaled to pixels, and a
//    finger at normalised (u, v) reads (u * W, (1 - v) * H);
//  - a press counts once: mouse events that SDL made up from a finger and
//    finger events it made up from the mouse are dropped;
//  - fingers get small ids, the lowest free one at touch-down, kept until
//    the finger lifts (SDL's own ids are large and per device);
//  - Escape and the system back key both read as Key::Escape, the game's
//    back key; key repeats only reach the keys that move a selection;
//  - minimise and restore are reported once each, whatever SDL's sequence
//    of hidden, shown, minimised and restored events;
//  - losing focus cancels every press in progress (a release may never come
//    back to this window), and a release whose press was cancelled or never
//    seen is dropped; a touch the system took away ends as a cancel too.
// Pure apart from its own state: no SDL call is made, so it is tested with
// hand-made SDL_Event values.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Input.h"

namespace engine::sdl {

// The window in points (SDL's window coordinates) and its drawable in pixels.
struct WindowMetrics {
    int pointWidth = 540, pointHeight = 960;
    int pixelWidth = 540, pixelHeight = 960;
};

class SdlEventTranslator {
public:
    // Metrics must be current when an event is translated: after a window
    // size event, refresh them before translating it.
    void setMetrics(const WindowMetrics& metrics) { metrics_ = metrics; }
    const WindowMetrics& metrics() const { return metrics_; }

    // Appends the engine events that `event` means (none for most).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // Asked as a finger lifts: whether the system took the touch away
    // instead (SDL 2 reports both as a lift), so that it ends as a cancel.
    std::function<bool(SDL_FingerID)> fingerCancelled;

    static Key keyFor(SDL_Keycode code);
    // SDL's buttons as the engine numbers them: 0 left, 1 right, 2 middle; -1 other.
    static int buttonFor(Uint8 sdlButton);

private:
    Vec2 mousePosition(int x, int y) const;
    Vec2 fingerPosition(float u, float v) const;
    int fingerDown(SDL_TouchID device, SDL_FingerID finger);

    void cancelPresses(std::vector<InputEvent>& out);

    WindowMetrics metrics_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    std::map<int, Vec2> fingerAt_;  // last position of each finger id
    bool held_[3] = {false, false, false};
    Vec2 mouseAt_;
    bool minimized_ = false;
};

}  // namespace engine::sdl
