/*
 * Draws a console over the game that lists its objects, shows the components of one of them and
 * can set go on some of those. Keys, read in update(), and clicks and drags, taken by onPointer(),
 * change the focus, the picks and the scroll position; redraw() then writes the rows anew from
 * that state on each update while the console is open. The object list comes from an ObjectFinder
 * on the console's own object: refreshList() sets its go, and takeFinderResult() copies the result
 * once go is false again.
 */
#include "devtools/DevConsole.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "devtools/GameWatch.h"
#include "devtools/Instantiate.h"
#include "devtools/ObjectFinder.h"
#include "play/BoardKeyboard.h"
#include "play/PlayControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/Level.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "widgets/UICard.h"
#include "widgets/UIVictory.h"

using namespace engine;

namespace {

// Rows are placed by their centres: object row 0 sits at 1760 - 22 = 1738, row 1 at 1694.
constexpr float kObjectsTop = 1760;  // world y of the object list's top edge
constexpr float kObjectRow = 44;
constexpr float kComponentsTop = 545;
constexpr float kComponentRow = 46;

const Color kInk{0.96f, 0.95f, 0.92f, 1};
const Color kMuted{0.62f, 0.66f, 0.76f, 1};
const Color kPickFocused{0.30f, 0.42f, 0.78f, 1};
const Color kPick{0.20f, 0.25f, 0.40f, 1};
const Color kNone{1, 1, 1, 0};

// Anchored to the parent's bottom middle, so centreY counts up from its lower edge; rows further
// down a list therefore get smaller values.
GameObject& place(GameObject& parent, const std::string& name, float centreY, Vec2 size) {
    GameObject& o = GameObject::create(name, &parent);
    o.rect().anchorMin = o.rect().anchorMax = {0.5f, 0};
    o.rect().anchoredPosition = {0, centreY};
    o.rect().sizeDelta = size;
    return o;
}

Text& write(GameObject& o, int size, Color color, TextAnchor alignment, bool bold = false) {
    Text& t = addLabel(o, "", size, color, alignment, bold ? Font::bold() : Font());
    t.minFontSize = 14;
    t.wrap = false;
    return t;
}

// A list row: a highlight behind a left-aligned line of text.
GameObject& row(GameObject& parent, const std::string& name, float centreY, float height) {
    GameObject& r = place(parent, name, centreY, {1020, height});  // no gaps, so every click lands on a row
    r.addComponent<Image>().color = kNone;
    GameObject& line = GameObject::createStretched("Text", r, {16, 0});
    write(line, 28, kInk, TextAnchor::MiddleLeft);
    return r;
}

// Relies on row() making the text line the row's first child; another child put before it would
// break this.
Text& rowText(const Ref<GameObject>& r) { return *r->child(0).getComponent<Text>(); }

}  // namespace

DevConsole& DevConsole::Create(ViewsControl* views, PlayControl* play) {
    GameObject& root = GameObject::create("DevConsole");
    DevConsole& console = root.addComponent<DevConsole>();
    GameWatch& watch = root.addComponent<GameWatch>();
    watch.viewsControl = views;
    watch.playControl = play;
    console.build();
    return console;
}

void DevConsole::build() {
    GameObject& root = gameObject();
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.setEnabled(false);  // a closed console is no canvas, so it never takes the keyboard focus ring
    canvas_ = &canvas;
    finder_ = &root.addComponent<ObjectFinder>();

    GameObject& panel = GameObject::createStretched("Panel", root);
    // The backdrop swallows every press meant for the screens below.
    panel.addComponent<Image>().color = {0.02f, 0.03f, 0.07f, 0.94f};
    panel_ = &panel;

    title_ = &write(place(panel, "Title", 1920 - 56, {1020, 64}), 40, kInk, TextAnchor::MiddleLeft, true);
    statusText_ = &write(place(panel, "Status", 1920 - 112, {1020, 44}), 26, kMuted, TextAnchor::MiddleLeft);
    for (int i = 0; i < kObjectRows; ++i)
        objectRows_.emplace_back(
            &row(panel, "Object" + std::to_string(i), kObjectsTop - kObjectRow * (i + 0.5f), kObjectRow));
    componentTitle_ = &write(place(panel, "ComponentsTitle", kComponentsTop + 35, {1020, 50}), 30, kInk,
                             TextAnchor::MiddleLeft, true);
    for (int i = 0; i < kComponentRows; ++i)
        componentRows_.emplace_back(
            &row(panel, "Component" + std::to_string(i), kComponentsTop - kComponentRow * (i + 0.5f), kComponentRow));
    panel.setActive(false);
}

void DevConsole::setOpen(bool open) {
    // Calls that change nothing stop here, so keyboards are rested once per opening and woken once
    // per closing. Before build() there is no panel, and the call does nothing.
    if (open == open_ || !panel_) return;
    open_ = open;
    canvas_->setEnabled(open);
    panel_->setActive(open);
    restBoardKeyboard(open);
    if (!open) return;
    gameObject().setAsLastSibling();  // over every screen, overlays included
    // Enter belongs to the console now, not to a button the game's focus ring was on.
    if (EventSystem* events = EventSystem::current()) events->setFocus(nullptr, false);
    refreshList();
}

// Only keyboards found enabled are switched off and remembered, so one that was already off stays
// off when the console closes. The references are tested on waking because a keyboard may be gone
// by then.
void DevConsole::restBoardKeyboard(bool rest) {
    if (!rest) {
        for (auto& c : rested_)
            if (c) c->setEnabled(true);
        rested_.clear();
        return;
    }
    for (BoardKeyboard* keys : Engine::current().findObjectsOfType<BoardKeyboard>(true))
        if (keys->enabled()) {
            keys->setEnabled(false);
            rested_.emplace_back(keys);
        }
}

void DevConsole::refreshList() {
    if (!finder_) return;
    finder_->go = true;
    waitingForFinder_ = true;
}

void DevConsole::takeFinderResult() {
    if (!waitingForFinder_ || !finder_ || finder_->go) return;
    waitingForFinder_ = false;
    // The pick is kept by object, not by row: if it was at 10 and two objects before it are gone,
    // it moves to 8. If the object itself is gone, the pick goes to the top.
    Ref<GameObject> picked = objectIndex_ < static_cast<int>(objects_.size()) ? objects_[objectIndex_] : nullptr;
    objects_.clear();
    for (auto& o : finder_->objects)
        if (o) objects_.push_back(o);
    auto it = std::find(objects_.begin(), objects_.end(), picked);
    objectIndex_ = it != objects_.end() ? static_cast<int>(it - objects_.begin()) : 0;
    objectIndex_ = std::clamp(objectIndex_, 0, std::max(0, static_cast<int>(objects_.size()) - 1));
    // A step of 0 only pulls objectTop_ back into the range of the new list, which may be shorter.
    // If the pick is still out of view, the next call scrolls it to about the middle of the
    // window.
    scrollObjects(0);
    if (objectIndex_ < objectTop_ || objectIndex_ >= objectTop_ + kObjectRows)
        scrollObjects(objectIndex_ - objectTop_ - kObjectRows / 2);
}

void DevConsole::scrollObjects(int rows) {
    // The furthest top row still leaves the window full: 100 objects in a 20-row window would stop
    // at 80. A list shorter than the window stays at 0.
    int last = std::max(0, static_cast<int>(objects_.size()) - kObjectRows);
    objectTop_ = std::clamp(objectTop_ + rows, 0, last);
}

void DevConsole::movePick(int by) {
    if (focus_ == Focus::Objects) {
        if (objects_.empty()) return;
        objectIndex_ = std::clamp(objectIndex_ + by, 0, static_cast<int>(objects_.size()) - 1);
        // The list moves no further than needed: a pick above the window becomes its first row,
        // one below it the last.
        if (objectIndex_ < objectTop_) scrollObjects(objectIndex_ - objectTop_);
        if (objectIndex_ >= objectTop_ + kObjectRows) scrollObjects(objectIndex_ - objectTop_ - kObjectRows + 1);
    } else {
        int count = opened_ ? static_cast<int>(opened_->components().size()) : 0;
        componentIndex_ = std::clamp(componentIndex_ + by, 0, std::max(0, count - 1));
    }
}

// What it does depends on the focus. An object is opened with the pick on component 0, since the
// old index belonged to another object's list. A component only has its go set and does the work
// itself later. The component list is fetched anew and the index checked against it, because it
// may have shrunk since the pick.
void DevConsole::choose() {
    if (focus_ == Focus::Objects) {
        if (objectIndex_ >= static_cast<int>(objects_.size()) || !objects_[objectIndex_]) return;
        opened_ = objects_[objectIndex_];
        componentIndex_ = 0;
        focus_ = Focus::Components;
        return;
    }
    if (!opened_) return;
    std::vector<Component*> components = opened_->components();
    if (componentIndex_ >= static_cast<int>(components.size())) return;
    Component* c = components[componentIndex_];
    if (auto* finder = dynamic_cast<ObjectFinder*>(c)) {
        // waitingForFinder_ isn't set here, so ticking a finder by hand doesn't by itself reload
        // the console's list.
        finder->go = true;
    } else if (auto* maker = dynamic_cast<Instantiate*>(c)) {
        maker->go = true;
        refreshIn_ = 2;  // its copies join the list once they exist
    } else {
        status_ = c->typeName() + " has no go to tick";
        return;
    }
    status_ = "ticked go on " + c->typeName() + " of '" + opened_->name() + "'";
    Log::info("dev: " + status_);
}

void DevConsole::back() {
    if (focus_ == Focus::Components) focus_ = Focus::Objects;
}

std::vector<std::string> DevConsole::componentNames() const {
    std::vector<std::string> out;
    if (opened_)
        for (Component* c : opened_->components()) out.push_back(c->typeName());
    return out;
}

void DevConsole::update() {
    Input& input = Engine::current().input();
    // Read before the open test, or a closed console could not be opened.
    if (input.getKeyDown(Key::F12)) setOpen(!open_);
    if (!open_) return;
    // Counts down and rests at -1. A 2 set by choose() becomes 1, then 0, and on the third pass
    // the test sees 0 and asks for a new list. While the console is closed the count stands still.
    if (refreshIn_ >= 0 && refreshIn_-- == 0) refreshList();
    takeFinderResult();
    if (input.getKeyDown(Key::Up)) movePick(-1);
    if (input.getKeyDown(Key::Down)) movePick(1);
    if (input.getKeyDown(Key::Enter) || input.getKeyDown(Key::Right)) choose();
    if (input.getKeyDown(Key::Backspace) || input.getKeyDown(Key::Left)) back();
    redraw();
}

void DevConsole::redraw() {
    title_->text = "Developer console - " + std::to_string(objects_.size()) + " objects (F12 closes)";
    statusText_->text =
        status_.empty() ? "Up/Down pick, Enter opens or ticks go, Backspace back, drag scrolls" : status_;
    for (int i = 0; i < kObjectRows; ++i) {
        int index = objectTop_ + i;
        GameObject* o = index < static_cast<int>(objects_.size()) ? objects_[index].get() : nullptr;
        Text& t = rowText(objectRows_[i]);
        t.text = o ? (o->name().empty() ? "(no name)" : o->name()) : "";
        t.color = o && o->activeInHierarchy() ? kInk : kMuted;
        bool picked = o && index == objectIndex_;
        objectRows_[i]->getComponent<Image>()->color =
            picked ? (focus_ == Focus::Objects ? kPickFocused : kPick) : kNone;
    }
    std::vector<Component*> components = opened_ ? opened_->components() : std::vector<Component*>{};
    componentTitle_->text =
        opened_ ? "Components of '" + opened_->name() + "'" + (opened_->activeInHierarchy() ? "" : " (inactive)")
                : "Enter or a click opens an object";
    // The component window has no stored top: it begins at 0 and shifts once the pick passes the
    // last row. If there were 8 rows, pick 10 would show components 3 to 10. clickRow() repeats
    // this formula, so the two must change together.
    int first = std::max(0, componentIndex_ - kComponentRows + 1);
    for (int i = 0; i < kComponentRows; ++i) {
        int index = first + i;
        Component* c = index < static_cast<int>(components.size()) ? components[index] : nullptr;
        std::string line;
        if (c) {
            line = c->typeName();
            if (auto* finder = dynamic_cast<ObjectFinder*>(c))
                line += "  [Enter ticks go; " + std::to_string(finder->objects.size()) + " objects]";
            else if (auto* maker = dynamic_cast<Instantiate*>(c))
                line += "  [Enter ticks go; number " + std::to_string(maker->number) + "]";
            if (!c->enabled()) line += "  (disabled)";
        }
        rowText(componentRows_[i]).text = line;
        componentRows_[i]->getComponent<Image>()->color =
            c && index == componentIndex_ ? (focus_ == Focus::Components ? kPickFocused : kPick) : kNone;
    }
}

bool DevConsole::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || kind == PointerEventKind::InitializePotentialDrag ||
           kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void DevConsole::onPointer(PointerEventKind kind, const PointerEventData& data) {
    if (!open_) return;
    switch (kind) {
        case PointerEventKind::Click:
            clickRow(data.hit);
            break;
        case PointerEventKind::BeginDrag:
            dragCarry_ = 0;
            break;
        case PointerEventKind::Drag: {
            // Dragging the list up shows the names further down, as on a phone.
            dragCarry_ += data.delta.y / std::max(0.01f, Engine::current().screen().scale);
            // Only whole rows are scrolled and the rest is carried over, so slow drags add up: 60
            // units give 1 row and leave 16, and another 30 make 46, which is 1 row again with 2
            // left. The cast cuts toward zero, so drags the other way behave alike: -50 gives -1
            // row and leaves -6.
            int rows = static_cast<int>(dragCarry_ / kObjectRow);
            scrollObjects(rows);
            dragCarry_ -= rows * kObjectRow;
            break;
        }
        default:
            break;
    }
}

void DevConsole::clickRow(GameObject* hit) {
    // The hit may be the text inside a row, so the search climbs through the parents. A click that
    // meets no row on the way up changes nothing.
    for (GameObject* o = hit; o; o = o->parent()) {
        for (int i = 0; i < kObjectRows; ++i)
            if (objectRows_[i].get() == o) {
                int index = objectTop_ + i;
                if (index >= static_cast<int>(objects_.size())) return;
                objectIndex_ = index;
                focus_ = Focus::Objects;
                choose();
                focus_ = Focus::Objects;  // a click shows the components; the keys stay on the objects
                return;
            }
        for (int i = 0; i < kComponentRows; ++i)
            if (componentRows_[i].get() == o) {
                int count = opened_ ? static_cast<int>(opened_->components().size()) : 0;
                // Worked out from the old pick, which the rows on screen were drawn from, and so
                // before componentIndex_ changes.
                int index = std::max(0, componentIndex_ - kComponentRows + 1) + i;
                if (index >= count) return;
                componentIndex_ = index;
                focus_ = Focus::Components;
                Component* c = opened_->components()[index];
                // Other components are only picked; choose() would answer them with the "has no go
                // to tick" status.
                if (dynamic_cast<ObjectFinder*>(c) || dynamic_cast<Instantiate*>(c)) choose();
                return;
            }
    }
}
