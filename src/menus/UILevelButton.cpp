#include "menus/UILevelButton.h"

#include "menus/MenuLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

void UILevelButton::OnClick() {
    stopRoutine(sequence_.handle);
    menus::PlayTapSound();
    sequence_.handle = StartPlayLevel(*this, gameObject().siblingIndex());
}

engine::RoutineHandle UILevelButton::StartPlayLevel(engine::Component& fallback, int position) {
    menus::ShowLoadingScreen(true);
    engine::Component* runner = menus::LoadingScreenOwner();
    return (runner ? runner : &fallback)->startRoutine(PlayLevel(position));
}

engine::Routine UILevelButton::doStuff() { return PlayLevel(gameObject().siblingIndex()); }

engine::Routine UILevelButton::PlayLevel(int position) {
    menus::StartBoardMusic();
    if (ViewsControl* views = menus::Views()) {
        views->levelnum = position;
        views->SwitchView(static_cast<int>(GameView::PlayGame));
    }
    // A failed deal is logged like any failed engine call; the loading screen
    // must still go away below.
    engine::Engine::guard("LoadLevel", nullptr, [] { menus::LoadLevelOnBoard(); });
    // This button may be gone by now: nothing below touches it.
    co_await engine::NextFrame{};
    menus::ShowLoadingScreen(false);
}

void UILevelButton::fields(engine::FieldVisitor& v) {
    v("buttonText", buttonText)("buttonGraphic", buttonGraphic)("button", button)("solvedMark", solvedMark);
}
