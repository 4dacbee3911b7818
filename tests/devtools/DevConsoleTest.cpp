// The developer console: the object list and its keys, ticking go on a
// chosen component, and the one "dev: board" line per deal that scripts
// read to play a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "devtools/DevConsole.h"
#include "devtools/Instantiate.h"
#include "devtools/ObjectFinder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/JsonNode.h"
#include "platform/ui/EventSystem.h"
#include "play/PlayControl.h"
#include "puzzle/Level.h"

using namespace engine;

namespace {

// Each test gets its own engine, so object counts and list positions do not depend on what another
// test created.
class DevConsoleTest : public ::testing::Test {
protected:
    void frame() { engine.tick(1 / 60.f); }
    // Press and release go into separate frames, so the console sees a full key stroke and the
    // next press of the same key counts as a new one.
    void press(Key key) {
        engine.input().push(KeyEvent{key, true});
        frame();
        engine.input().push(KeyEvent{key, false});
        frame();
    }
    std::vector<std::string> listedNames(const DevConsole& console) {
        std::vector<std::string> out;
        for (auto& o : console.listedObjects()) out.push_back(o->name());
        return out;
    }
    // Counts from the engine's own objects, not from the console's list, so the two can be checked
    // against each other.
    int countNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : engine.allObjects()) n += o->name() == name;
        return n;
    }
    Engine engine;
};

// A board of two groups of two cards, dealt in the order given. One card's name holds quotation
// marks, so the printed line is valid JSON only if they are escaped.
Level boardOf(std::vector<std::string> cards) {
    Level level;
    level.id = 7;
    level.rows = 2;
    level.columns = 2;
    level.difficulty = Difficulty::easy;
    level.solutionColumns = {Column({"a", "b"}), Column({"c \"d\"", "e"})};
    level.CurrentState = std::move(cards);
    level.CurrentSolved = {false, false};
    return level;
}

// Keeps the lines that begin with the prefix; rfind with position 0 can match only at the start.
std::vector<std::string> boardLines(const LogCapture& cap) {
    std::vector<std::string> out;
    for (const std::string& t : cap.texts())
        if (t.rfind("dev: board ", 0) == 0) out.push_back(t);
    return out;
}

}  // namespace

TEST_F(DevConsoleTest, F12ListsEveryObjectByNameAndEnterShowsItsComponents) {
    GameObject& zebra = GameObject::create("zebra");
    // Switched off at once, to show that the list is not limited to active objects.
    GameObject::create("apple", &zebra).setActive(false);
    GameObject::create("mango");
    DevConsole& console = DevConsole::Create(nullptr, nullptr);
    GameObject::create("later root");  // made after the console, yet the console draws last once opened
    frame();
    EXPECT_FALSE(console.isOpen());

    press(Key::F12);
    ASSERT_TRUE(console.isOpen());
    // Opening moves the console behind the other roots in order, past "later root", which puts it
    // on top when drawn.
    EXPECT_EQ(engine.roots().back(), &console.gameObject());
    std::vector<std::string> names = listedNames(console);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* n : {"apple", "mango", "zebra", "later root", "DevConsole"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;  // inactive objects too
    // Equal counts, together with the names above, rule out objects left out or listed twice.
    EXPECT_EQ(names.size(), engine.allObjects().size());

    // Down to "DevConsole" itself, and open it.
    int target = static_cast<int>(std::find(names.begin(), names.end(), "DevConsole") - names.begin());
    // The pick starts at row 0, so target presses of Down land on the console's own row. The Up
    // and Down after that cancel out and try both directions.
    for (int i = 0; i < target; ++i) press(Key::Down);
    press(Key::Up);
    press(Key::Down);
    EXPECT_EQ(console.pickedObject(), target);
    press(Key::Enter);
    ASSERT_EQ(console.openedObject(), &console.gameObject());
    std::vector<std::string> components = console.componentNames();
    EXPECT_NE(std::find(components.begin(), components.end(), "DevConsole"), components.end());
    EXPECT_NE(std::find(components.begin(), components.end(), "ObjectFinder"), components.end());

    press(Key::F12);
    EXPECT_FALSE(console.isOpen());
    // Closing switches off the console's first child, which holds what is shown.
    EXPECT_FALSE(console.gameObject().child(0).activeSelf());
}

TEST_F(DevConsoleTest, PickingBeyondTheListScrollsItAndStopsAtTheEnds) {
    // Numbers from 1000 to 1099 all have four digits, so sorting by text gives the same order as
    // sorting by number.
    for (int i = 0; i < 100; ++i) GameObject::create("object " + std::to_string(1000 + i));
    DevConsole& console = DevConsole::Create(nullptr, nullptr);
    press(Key::F12);
    int count = static_cast<int>(console.listedObjects().size());
    ASSERT_GT(count, DevConsole::kObjectRows);
    // The list scrolls just far enough to keep the pick on its last visible row. With R rows
    // shown, the pick at R + 3 gives a first row of R + 3 - (R - 1) = 4.
    console.movePick(DevConsole::kObjectRows + 3);
    EXPECT_EQ(console.firstShownObject(), 4);
    // Far beyond the end, the pick stops at the last object and the last page stays full, so the
    // first row is count minus the rows shown.
    console.movePick(10 * count);
    EXPECT_EQ(console.pickedObject(), count - 1);
    EXPECT_EQ(console.firstShownObject(), count - DevConsole::kObjectRows);
    console.scrollObjects(-10 * count);
    EXPECT_EQ(console.firstShownObject(), 0);
    console.movePick(-10 * count);
    EXPECT_EQ(console.pickedObject(), 0);
}

TEST_F(DevConsoleTest, TickingGoOnAnInstantiateMakesItsCopiesAndTheListShowsThem) {
    GameObject& maker = GameObject::create("maker");
    GameObject& templ = GameObject::create("template");
    Instantiate& instantiate = maker.addComponent<Instantiate>();
    instantiate.sourceTemplate = &templ;
    instantiate.number = 3;
    GameObject& finderObject = GameObject::create("finder");
    ObjectFinder& finder = finderObject.addComponent<ObjectFinder>();
    DevConsole& console = DevConsole::Create(nullptr, nullptr);
    press(Key::F12);
    std::vector<std::string> names = listedNames(console);

    // Opens an object by name. The list is read afresh because copies made meanwhile shift the
    // rows, and movePick takes a distance, so the current pick is subtracted. A failed ASSERT here
    // leaves only the lambda, not the test.
    auto openObject = [&](const std::string& name) {
        names = listedNames(console);
        int at = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
        // Leaves the object opened before, so that the Enter below acts on the object list and not
        // on a component.
        press(Key::Backspace);
        console.movePick(at - console.pickedObject());
        press(Key::Enter);
        ASSERT_EQ(console.openedObject()->name(), name);
    };

    LogCapture cap;
    openObject("maker");
    press(Key::Enter);  // its only component
    // Gives the component a frame to act on go, and the open console time to renew its list.
    for (int i = 0; i < 4; ++i) frame();
    // The template itself plus three copies, which keep its name.
    EXPECT_EQ(countNamed("template"), 4);
    names = listedNames(console);
    EXPECT_EQ(std::count(names.begin(), names.end(), "template"), 4);
    EXPECT_TRUE(cap.contains("dev: ticked go on Instantiate of 'maker'"));

    // A component without go is left alone.
    openObject("DevConsole");
    press(Key::Enter);
    EXPECT_FALSE(console.componentNames().empty());

    openObject("finder");
    press(Key::Enter);
    frame();
    // The finder ran after its go was ticked from the console; its result is as long as the
    // engine's own list.
    EXPECT_EQ(finder.objects.size(), engine.allObjects().size());
}

TEST_F(DevConsoleTest, OneBoardLinePerDealNoneForASwap) {
    GameObject& control = GameObject::create("control");
    PlayControl& play = control.addComponent<PlayControl>();
    DevConsole::Create(nullptr, &play);
    Level level = boardOf({"a", "e", "c \"d\"", "b"});
    LogCapture cap;
    // A frame with no level loaded, which must print nothing; the single line expected below would
    // otherwise be two.
    frame();
    // The control holds only a pointer, so changes made to the local level below are what the
    // console sees in its next frame.
    play.currentLevel = &level;
    play.loadedLevel = true;
    // Three frames but one line: an unchanged board is not reported again.
    for (int i = 0; i < 3; ++i) frame();
    std::vector<std::string> lines = boardLines(cap);
    ASSERT_EQ(lines.size(), 1u);

    // What follows the prefix must parse as JSON by itself, since scripts read it that way.
    JsonNode board = JsonNode::parse(lines[0].substr(std::string("dev: board ").size()));
    EXPECT_EQ(board["id"].asInt(), 7);
    EXPECT_EQ(board["rows"].asInt(), 2);
    EXPECT_EQ(board["difficulty"].asInt(), 1);
    EXPECT_EQ(board["CurrentState"][2].text(), "c \"d\"");
    EXPECT_EQ(board["groups"][1][0].text(), "c \"d\"");
    EXPECT_EQ(board["screen"].count(), 0);  // no card widgets here

    // A swap changes exactly two places. This one gives a, b, c "d", e, which completes the first
    // group, so new locks appear along with it; neither counts as a deal.
    std::swap(level.CurrentState[1], level.CurrentState[3]);  // a player's swap
    level.LockedList = {0, 1};
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(boardLines(cap).size(), 1u);

    level.CurrentState = {"e", "a", "b", "c \"d\""};  // dealt again: three places changed
    level.LockedList = {};
    for (int i = 0; i < 3; ++i) frame();
    // More places differ than one swap can change, so this is taken as a new deal.
    EXPECT_EQ(boardLines(cap).size(), 2u);

    // The console must first see the lock for it to be missed later. Gaining a lock prints
    // nothing, so the count goes up by only one at the next check.
    level.LockedList = {0};
    for (int i = 0; i < 3; ++i) frame();
    std::swap(level.CurrentState[2], level.CurrentState[3]);
    level.LockedList = {};  // a lock gone with only two places changed is a deal too
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(boardLines(cap).size(), 3u);

    // The frame in between is needed for the console to notice that the level was left. The cards
    // are the same as before, so only this break causes the new line.
    play.loadedLevel = false;  // back to the level screen, then the same level again
    frame();
    play.loadedLevel = true;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(boardLines(cap).size(), 4u);
    EXPECT_EQ(cap.errorCount(), 0);
}

TEST_F(DevConsoleTest, AClickOpensAnObjectAndADragScrollsTheList) {
    // Pointer events reach the console's rows through an event system, which the tests using keys
    // alone do without.
    GameObject::create("Services").addComponent<EventSystem>();
    // Enough objects that the list can scroll by ten rows.
    for (int i = 0; i < 60; ++i) GameObject::create("object " + std::to_string(1000 + i));
    DevConsole& console = DevConsole::Create(nullptr, nullptr);
    press(Key::F12);
    frame();
    // Window pixels from the bottom-left; the canvas shows at half size.
    auto pointer = [&](PointerEvent::Type type, Vec2 at) {
        engine.input().push(PointerEvent{type, PointerSource::Mouse, 0, at});
        frame();
    };
    // Rows are 44 canvas units high and the list's top is at 1760, so the middle of the third row
    // is 2.5 rows down: (1760 - 110) / 2 = 825 window pixels.
    const float rowY = (1760 - 44 * 2.5f) / 2;  // the third row of objects
    pointer(PointerEvent::Type::Move, {100, rowY});
    pointer(PointerEvent::Type::Down, {100, rowY});
    pointer(PointerEvent::Type::Up, {100, rowY});
    ASSERT_NE(console.openedObject(), nullptr);
    // Index 2 is the third row, which also confirms that the list has not scrolled yet.
    EXPECT_EQ(console.openedObject(), console.listedObjects().at(2).get());

    pointer(PointerEvent::Type::Down, {270, 300});
    // Each step of 22 pixels is 44 canvas units, one row. The pointer moves up from 300 to 520,
    // and the list follows it towards later rows.
    for (int i = 1; i <= 10; ++i) pointer(PointerEvent::Type::Move, {270, 300 + 22.f * i});
    pointer(PointerEvent::Type::Up, {270, 520});
    EXPECT_EQ(console.firstShownObject(), 10);  // 440 canvas units up: ten rows
}
