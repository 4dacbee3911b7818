// Input as the game sees it: touches with finger ids and phases, the mouse,
// keys released this frame, and the raw events of the frame for the UI's
// event system.
//
// Back-ends push events at any time between frames (main thread); the engine
// folds them into the state at the start of each frame. Screen positions are
// pixels from the window's bottom-left corner. Mouse and touch are tagged by
// source: a back-end must never report one press as both.
#pragma once

#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Unknown, Escape, Back, Enter, Space, Tab, Up, Down, Left, Right, F12, Backspace };

enum class PointerSource { Mouse, Touch };

struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    PointerSource source = PointerSource::Mouse;
    int id = 0;  // finger id for touches, button number for the mouse (0 = left)
    Vec2 position;
};

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
    bool shift = false;
};

struct WindowEvent {
    enum class Type { FocusLost, FocusGained, Minimized, Restored, Resized, Quit };
    Type type = Type::Resized;
    int width = 0, height = 0;  // for Resized, in pixels
};

using InputEvent = std::variant<PointerEvent, KeyEvent, WindowEvent>;

class Input {
public:
    void push(const InputEvent& event) { queued_.push_back(event); }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mouse_; }
    bool mouseButton(int button) const { return button >= 0 && button < 3 && buttons_[button]; }
    bool getKeyUp(Key key) const;
    bool getKeyDown(Key key) const;
    bool shiftHeld() const { return shift_; }

    // Events folded in at the start of this frame, in arrival order.
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

    // Called by the engine at the start of every frame.
    void beginFrame();
    // Events pushed since the last beginFrame().
    bool hasQueued() const { return !queued_.empty(); }

private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frame_;
    std::vector<Touch> touches_;
    std::vector<Key> keysUp_, keysDown_;
    Vec2 mouse_;
    bool buttons_[3] = {false, false, false};
    bool shift_ = false;
};

}  // namespace engine
