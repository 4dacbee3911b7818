/*
 * Changes screens by deactivating one root object and activating another. `_lastView` records what
 * is shown and `currentView` what is wanted: SwitchView sets both together, while assigning
 * `currentView` alone leaves the switch to the next update. The pack and level positions are only
 * stored here for others to read.
 */
#include "shell/ViewsControl.h"

#include <stdexcept>
#include <string>

void ViewsControl::update() {
    if (currentView != _lastView) SwitchView(currentView);
}

// Goes by each entry's own gameView and not by its position, unlike ViewRoot; empty entries are
// skipped.
CanvasViewId* ViewsControl::FindView(GameView view) const {
    for (const auto& entry : Views)
        if (entry && entry->gameView == view) return entry.get();
    return nullptr;
}

void ViewsControl::SwitchView(GameView newGameView) {
    CanvasViewId* oldView = FindView(_lastView);
    CanvasViewId* newView = FindView(newGameView);
    // Returning here leaves a directly assigned `currentView` different from `_lastView`, so
    // update tries again on the next frame.
    if (!oldView || !newView) return;
    if (!newView->gameObject().alive()) return;

    if (newGameView == GameView::PackSelect) RefreshPackList();

    // Hide first: when old and new are the same screen it must end up shown.
    oldView->gameObject().setActive(false);
    newView->gameObject().setActive(true);
    _lastView = newGameView;
    currentView = newGameView;
}

void ViewsControl::SwitchView(int gameViewInt) { SwitchView(static_cast<GameView>(gameViewInt)); }

void ViewsControl::SwitchPack(int pack) {
    packnum = pack;
    // A level position has meaning only within its pack, so a new pack starts at its first level.
    levelnum = 0;
}

void ViewsControl::SwitchLevel(int level) { levelnum = level; }

void ViewsControl::Update_UIs() { RefreshPackList(); }

void ViewsControl::RefreshPackList() { packListStale.invoke(); }

engine::GameObject& ViewsControl::ViewRoot(int position) const {
    if (position < 0 || position >= static_cast<int>(Views.size()) || !Views[position])
        throw std::out_of_range("ViewsControl: no screen at position " + std::to_string(position) + " of Views");
    return Views[position]->gameObject();
}

void ViewsControl::fields(engine::FieldVisitor& v) {
    v("Views", Views)("uiLevelPackManager", uiLevelPackManager)("_lastView", _lastView)("currentView", currentView)(
        "packnum", packnum)("levelnum", levelnum);
    packListStale.visitFields(v, "packListStale");
}
