/*
 * Checks how SDL events become the engine's pointer, key and window events. Small builders fill in
 * an SDL_Event by hand, and Translated passes it to its SdlEventTranslator and hands back what
 * that one call produced. The translator remembers things between calls, such as the window
 * metrics, the presses in progress, the finger numbers and whether the window is minimised. The
 * order of the steps in a test therefore matters, and each test starts with a translator of its
 * own. A press has to be sent before its release or move-on can be expected, because a release
 * without a press yields nothing.
 */
#include "platform/backend/sdl/SdlEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using engine::sdl::SdlEventTranslator;
using engine::sdl::WindowMetrics;

namespace {

// x and y are in window units with y counted from the top, as SDL reports them. The default which
// of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID makes the event look like one SDL
// made up from a touch.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// state is the mask of buttons held during the move, not a single button number, so several
// SDL_BUTTON_*MASK values can be combined.
SDL_Event mouseMotion(int x, int y, Uint32 state, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    e.motion.which = which;
    return e;
}

// u and v are fractions of the window from 0 to 1, with v counted from the top. The default device
// only has to differ from SDL_MOUSE_TOUCHID, which marks touches SDL made up from a mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float u, float v, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = u;
    e.tfinger.y = v;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One translator together with its output buffer. The metrics are set in the constructor, before
// the first event, since positions are computed from them.
struct Translated {
    SdlEventTranslator translator;
    std::vector<InputEvent> out;

    explicit Translated(WindowMetrics m = {}) { translator.setMetrics(m); }
    std::vector<InputEvent> operator()(const SDL_Event& e) {
        // Emptied first, so that the result holds this event's output alone. The vector is
        // returned by value, which keeps an earlier result valid after later calls.
        out.clear();
        translator.translate(e, out);
        return out;
    }
    // For events that should give exactly one PointerEvent. A different count is recorded as a
    // failure and a default PointerEvent is returned, so std::get cannot throw and the rest of the
    // test still runs.
    PointerEvent pointer(const SDL_Event& e) {
        auto events = (*this)(e);
        EXPECT_EQ(events.size(), 1u);
        if (events.size() != 1 || !std::holds_alternative<PointerEvent>(events[0])) return {};
        return std::get<PointerEvent>(events[0]);
    }
    // Runs the events in order through the same translator and joins the results. Use it only
    // while nothing is pressed: a focus loss would then also yield pointer cancels, and
    // std::get<WindowEvent> throws on those.
    std::vector<WindowEvent::Type> windowTypes(std::initializer_list<Uint8> whats) {
        std::vector<WindowEvent::Type> types;
        for (Uint8 what : whats)
            for (auto& e : (*this)(window(what))) types.push_back(std::get<WindowEvent>(e).type);
        return types;
    }
};

}  // namespace

TEST(SdlEventTranslator, MousePositionsAreFlippedToBottomLeftPixels) {
    // The expected values show the default metrics: 960 high with one pixel per window unit. SDL's
    // y = 0 at the top becomes 960 - 0 = 960, and y = 960 becomes 0.
    Translated t;
    PointerEvent down = t.pointer(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 0));
    EXPECT_EQ(down.type, PointerEvent::Type::Down);
    EXPECT_EQ(down.source, PointerSource::Mouse);
    EXPECT_EQ(down.id, 0);
    EXPECT_FLOAT_EQ(down.position.x, 100);
    EXPECT_FLOAT_EQ(down.position.y, 960);

    PointerEvent up = t.pointer(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 960));
    EXPECT_EQ(up.type, PointerEvent::Type::Up);
    EXPECT_FLOAT_EQ(up.position.y, 0);
}

TEST(SdlEventTranslator, HighDensityWindowsReportPixels) {
    // The window is 540 x 960 units but 1080 x 1920 pixels, a factor of 2. The mouse at (270, 240)
    // gives x = 270 * 2 = 540 and y = (960 - 240) * 2 = 1440.
    Translated t({540, 960, 1080, 1920});
    PointerEvent p = t.pointer(mouseMotion(270, 240, 0));
    EXPECT_FLOAT_EQ(p.position.x, 540);
    EXPECT_FLOAT_EQ(p.position.y, 1440);

    // Fingers are scaled by the pixel size directly: 0.25 * 1080 = 270 and (1 - 0.75) * 1920 =
    // 480.
    PointerEvent f = t.pointer(finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f));
    EXPECT_FLOAT_EQ(f.position.x, 270);
    EXPECT_FLOAT_EQ(f.position.y, 480);
}

TEST(SdlEventTranslator, MouseButtonsAndDragMovesKeepTheirNumbers) {
    Translated t;
    // The engine's numbers differ from SDL's, where middle is 2 and right is 3: here left is 0,
    // right is 1 and middle is 2. The extra buttons give no event at all.
    EXPECT_EQ(t.pointer(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)).id, 1);
    EXPECT_EQ(t.pointer(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)).id, 2);
    EXPECT_TRUE(t(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1)).empty());

    EXPECT_EQ(t.pointer(mouseMotion(3, 3, 0)).id, 0);
    // A move carries one id even with several buttons held. Left wins over right, and a move with
    // no button held also reports 0.
    EXPECT_EQ(t.pointer(mouseMotion(3, 3, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)).id, 0);
    EXPECT_EQ(t.pointer(mouseMotion(3, 3, SDL_BUTTON_RMASK)).id, 1);
    EXPECT_EQ(t.pointer(mouseMotion(3, 3, SDL_BUTTON_MMASK)).id, 2);
}

TEST(SdlEventTranslator, APressNeverCountsAsBothMouseAndTouch) {
    Translated t;
    // SDL can report one press twice, as the real event and as a copy for the other device kind.
    // The copies carry these special ids, and down, move and up must all be dropped, or one tap
    // would act twice.
    EXPECT_TRUE(t(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(t(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(t(mouseMotion(5, 5, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(t(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
    EXPECT_TRUE(t(finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());
    EXPECT_TRUE(t(finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)).empty());

    // The real ones still arrive.
    EXPECT_EQ(t.pointer(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)).source, PointerSource::Mouse);
    EXPECT_EQ(t.pointer(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)).source, PointerSource::Touch);
}

TEST(SdlEventTranslator, FingersGetTheLowestFreeSmallIdUntilTheyLift) {
    Translated t;
    // Large ids, so that passing SDL's number straight through would fail the checks below.
    const SDL_FingerID a = 1000001, b = 1000002, c = 1000003;
    EXPECT_EQ(t.pointer(finger(SDL_FINGERDOWN, a, 0.1f, 0.1f)).id, 0);
    EXPECT_EQ(t.pointer(finger(SDL_FINGERDOWN, b, 0.2f, 0.2f)).id, 1);
    // The same SDL finger on another device is another finger.
    EXPECT_EQ(t.pointer(finger(SDL_FINGERDOWN, a, 0.2f, 0.2f, 8)).id, 2);

    PointerEvent moved = t.pointer(finger(SDL_FINGERMOTION, b, 0.5f, 0.5f));
    EXPECT_EQ(moved.type, PointerEvent::Type::Move);
    EXPECT_EQ(moved.id, 1);

    // Lifting a on device 7 frees 0 while 1 and 2 are still held, so c gets 0 and not 3. The Up
    // itself still carries the old number.
    PointerEvent lifted = t.pointer(finger(SDL_FINGERUP, a, 0.1f, 0.1f));
    EXPECT_EQ(lifted.type, PointerEvent::Type::Up);
    EXPECT_EQ(lifted.id, 0);
    EXPECT_EQ(t.pointer(finger(SDL_FINGERDOWN, c, 0.3f, 0.3f)).id, 0);
    EXPECT_EQ(t.pointer(finger(SDL_FINGERUP, b, 0.3f, 0.3f)).id, 1);

    // A finger that never touched down here is ignored.
    EXPECT_TRUE(t(finger(SDL_FINGERMOTION, 42, 0.3f, 0.3f)).empty());
    EXPECT_TRUE(t(finger(SDL_FINGERUP, 42, 0.3f, 0.3f)).empty());
}

TEST(SdlEventTranslator, KeysMapToTheEngineKeys) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, Key::Escape},  {SDLK_AC_BACK, Key::Escape}, {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space},    {SDLK_TAB, Key::Tab},
        {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},      {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},    {SDLK_F12, Key::F12},        {SDLK_BACKSPACE, Key::Backspace},
    };
    for (const Case& c : cases) {
        // A fresh translator for each key, so no case depends on the one before. A key release is
        // reported even though no press was sent, unlike a pointer release.
        Translated t;
        auto events = t(key(SDL_KEYUP, c.code));
        ASSERT_EQ(events.size(), 1u) << c.code;
        KeyEvent k = std::get<KeyEvent>(events[0]);
        EXPECT_EQ(k.key, c.key) << c.code;
        EXPECT_FALSE(k.down);
    }
    Translated t;
    // A key without an engine counterpart yields nothing, rather than an event with some default
    // key.
    EXPECT_TRUE(t(key(SDL_KEYDOWN, SDLK_a)).empty());
}

TEST(SdlEventTranslator, ShiftTabAndRepeats) {
    Translated t;
    auto events = t(key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::get<KeyEvent>(events[0]).shift);
    EXPECT_TRUE(std::get<KeyEvent>(events[0]).down);
    // The shift flag comes from the modifiers of the event itself, so it is gone again on the next
    // press without KMOD_LSHIFT.
    EXPECT_FALSE(std::get<KeyEvent>(t(key(SDL_KEYDOWN, SDLK_TAB))[0]).shift);

    // Holding the back key must not go back twice; holding an arrow moves on.
    EXPECT_TRUE(t(key(SDL_KEYDOWN, SDLK_ESCAPE, 0, 1)).empty());
    EXPECT_TRUE(t(key(SDL_KEYDOWN, SDLK_RETURN, 0, 1)).empty());
    EXPECT_EQ(t(key(SDL_KEYDOWN, SDLK_DOWN, 0, 1)).size(), 1u);
}

TEST(SdlEventTranslator, WindowEventsBecomeFocusPauseResizeAndQuit) {
    Translated t({540, 960, 1080, 1920});
    using T = WindowEvent::Type;
    EXPECT_EQ(t.windowTypes({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}),
              (std::vector<T>{T::FocusLost, T::FocusGained}));
    // Minimise and restore once each, whichever events SDL sends for them.
    EXPECT_EQ(t.windowTypes({SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED,
                             SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}),
              (std::vector<T>{T::Minimized, T::Restored}));
    EXPECT_TRUE(t.windowTypes({SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MOVED}).empty());

    // The builder puts no size into the event, so the 1080 x 1920 below comes from the metrics, in
    // pixels and not in window units.
    auto resized = t(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    ASSERT_EQ(resized.size(), 1u);
    WindowEvent r = std::get<WindowEvent>(resized[0]);
    EXPECT_EQ(r.type, T::Resized);
    EXPECT_EQ(r.width, 1080);
    EXPECT_EQ(r.height, 1920);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto quitEvents = t(quit);
    ASSERT_EQ(quitEvents.size(), 1u);
    EXPECT_EQ(std::get<WindowEvent>(quitEvents[0]).type, T::Quit);
}

TEST(SdlEventTranslator, LosingFocusCancelsPressesInProgress) {
    Translated t;
    // 960 - 20 is SDL's y for 20 pixels above the bottom. The move then takes the press to (30,
    // 40), which is where the cancel has to be reported.
    t(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 960 - 20));
    t(mouseMotion(30, 960 - 40, SDL_BUTTON_LMASK));
    t(finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
    t(finger(SDL_FINGERMOTION, 99, 0.25f, 0.5f));

    auto events = t(window(SDL_WINDOWEVENT_FOCUS_LOST));
    // One cancel for each press in progress, the mouse before the finger, and FocusLost last, so
    // presses are over by the time the focus change is seen.
    ASSERT_EQ(events.size(), 3u);
    PointerEvent mouse = std::get<PointerEvent>(events[0]);
    EXPECT_EQ(mouse.type, PointerEvent::Type::Cancel);
    EXPECT_EQ(mouse.source, PointerSource::Mouse);
    EXPECT_EQ(mouse.id, 0);
    EXPECT_FLOAT_EQ(mouse.position.x, 30);
    EXPECT_FLOAT_EQ(mouse.position.y, 40);
    PointerEvent touch = std::get<PointerEvent>(events[1]);
    EXPECT_EQ(touch.type, PointerEvent::Type::Cancel);
    EXPECT_EQ(touch.source, PointerSource::Touch);
    EXPECT_EQ(touch.id, 0);
    // The last known place, 0.25 * 540 = 135, not the 270 where the finger went down.
    EXPECT_FLOAT_EQ(touch.position.x, 135);
    EXPECT_EQ(std::get<WindowEvent>(events[2]).type, WindowEvent::Type::FocusLost);

    // The releases that come later belong to nothing any more.
    EXPECT_TRUE(t(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 920)).empty());
    EXPECT_TRUE(t(finger(SDL_FINGERUP, 99, 0.25f, 0.5f)).empty());
    EXPECT_TRUE(t(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 920)).empty());
    // Focus lost with nothing pressed cancels nothing.
    EXPECT_EQ(t(window(SDL_WINDOWEVENT_FOCUS_LOST)).size(), 1u);
}

TEST(SdlEventTranslator, ALiftTheSystemCancelledEndsAsACancel) {
    Translated t;
    std::vector<SDL_FingerID> cancelled, asked;
    // Stands in for the system's list of cancelled touches. Each question uses up its entry, so
    // one cancel ends one lift only, and asked records who was asked about, in order.
    t.translator.fingerCancelled = [&](SDL_FingerID finger) {
        asked.push_back(finger);
        auto it = std::find(cancelled.begin(), cancelled.end(), finger);
        if (it == cancelled.end()) return false;
        cancelled.erase(it);
        return true;
    };
    t(finger(SDL_FINGERDOWN, 40, 0.5f, 0.5f));
    t(finger(SDL_FINGERDOWN, 41, 0.5f, 0.5f));
    // 40 is a finger that is down; 77 never touched down here.
    cancelled = {40, 77};
    PointerEvent taken = t.pointer(finger(SDL_FINGERUP, 40, 0.25f, 0.5f));
    EXPECT_EQ(taken.type, PointerEvent::Type::Cancel);
    EXPECT_EQ(taken.id, 0);
    EXPECT_FLOAT_EQ(taken.position.x, 135);
    EXPECT_EQ(t.pointer(finger(SDL_FINGERUP, 41, 0.5f, 0.5f)).type, PointerEvent::Type::Up);
    // A lift of a finger that is not ours still clears its cancel, so that a
    // later finger with the same system id lifts as a lift.
    EXPECT_TRUE(t(finger(SDL_FINGERUP, 77, 0.5f, 0.5f)).empty());
    EXPECT_EQ(asked, (std::vector<SDL_FingerID>{40, 41, 77}));
    t(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    EXPECT_EQ(t.pointer(finger(SDL_FINGERUP, 77, 0.5f, 0.5f)).type, PointerEvent::Type::Up);
    // Moves and presses never ask.
    t(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    t(finger(SDL_FINGERMOTION, 42, 0.4f, 0.5f));
    // Four lifts were sent, 40, 41, 77 and 77 again. The press and the move of 42 leave the count
    // unchanged.
    EXPECT_EQ(asked.size(), 4u);
}
