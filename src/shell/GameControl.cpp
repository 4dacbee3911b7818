/*
 * Joins the level loader, the saved progress and the screen switcher through one shared
 * controller. Connect installs callbacks into the loader and the progress holder, so both must be
 * set before it runs; the loader's report then leads to OnLevelsLoaded, which has the progress
 * read and merged. Each update passes a released back key down a chain that stops at the first
 * taker. Overlays are shown by activating their root, while real screen changes go through
 * SwitchView.
 */
#include "shell/GameControl.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/store/Storage.h"
#include "data/PlayerData.h"
#include "images/ImageManager.h"
#include "levels/LevelsLoader.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/FocusScope.h"
#include "platform/system/Platform.h"
#include "shell/ViewsControl.h"

engine::Ref<GameControl> GameControl::me;

void GameControl::awake() { SingletonCheck(); }

// The first controller to wake claims `me`; a second finds it taken and destroys its own object.
// Since `me` reads empty once its holder is gone, a controller created after that can claim it
// again.
void GameControl::SingletonCheck() {
    if (!me) me = this;
    if (me.get() != this) gameObject().destroy();
}

void GameControl::start() {
    StartValueAnimation();
    GetComponents();
    ReadPackFlags();
}

void GameControl::StartValueAnimation() { engine::Tweens::init(); }

void GameControl::GetComponents() {
    if (!imageManager) imageManager = gameObject().getComponentInChildren<ImageManager>();
}

namespace {

// Pairs a preference key with a pointer to the member it fills, so that one table serves both the
// reading at start and the lookups by position.
struct PackFlagEntry {
    const char* key;
    bool GameControl::*flag;
};

// Row order matters: PackFlag and PackFlagKey use the pack's position as the index, so position 2
// is the hard pack in both. Moving a row would tie a position to another pack's flag and key.
constexpr PackFlagEntry kPackFlags[] = {
    {GameControl::kEasyPackKey, &GameControl::FinishedEasyPack},
    {GameControl::kMediumPackKey, &GameControl::FinishedMediumPack},
    {GameControl::kHardPackKey, &GameControl::FinishedHardPack},
    {GameControl::kWinterPackKey, &GameControl::FinishedWinterPack},
    {GameControl::kExtraPackKey, &GameControl::FinishedExtraPack},
};

}  // namespace

bool* GameControl::PackFlag(int position) {
    if (position < 0 || position >= static_cast<int>(std::size(kPackFlags))) return nullptr;
    // The pointer leads into this controller, so it is valid only while the controller lives;
    // writing through it does not store the preference.
    return &(this->*kPackFlags[position].flag);
}

const char* GameControl::PackFlagKey(int position) {
    if (position < 0 || position >= static_cast<int>(std::size(kPackFlags))) return nullptr;
    return kPackFlags[position].key;
}

void GameControl::ReadPackFlags() {
    engine::PreferenceStore& store = engine::Storage::current().prefs();
    for (const PackFlagEntry& entry : kPackFlags) {
        if (!store.hasKey(entry.key)) store.setInt(entry.key, 0);
        // Any value other than 1 leaves the flag as it stands and does not clear it.
        if (store.getInt(entry.key) == 1) this->*entry.flag = true;
    }
}

void GameControl::OnLevelsLoaded() {
    // Set before the progress is read, because packSource.loaded answers from this flag and would
    // otherwise still report the packs as not ready.
    levelsLoaded = true;
    if (playerDataLoaded) return;
    if (!playerData) throw std::logic_error("GameControl: no playerData set");
    playerData->ReadPlayerData();
    // A true result makes later reports return early, so the progress is not merged twice.
    playerDataLoaded = playerData->LoadPlayerData();
}

void GameControl::Connect() {
    // The callbacks hold this Ref and not a bare `this`: once the controller is gone it reads
    // empty, and they do nothing or answer false or null.
    engine::Ref<GameControl> self(this);
    if (levelsLoader)
        levelsLoader->levelsLoaded = [self] {
            if (self) self->OnLevelsLoaded();
        };
    if (playerData) {
        playerData->packSource.present = [self] { return static_cast<bool>(self); };
        playerData->packSource.loaded = [self] { return self && self->levelsLoaded; };
        // Hands out the loader's own list, not a copy, so changes made through the pointer show in
        // LevelPacks.
        playerData->packSource.packs = [self]() -> std::vector<LevelPack>* {
            return self && self->levelsLoader ? &self->levelsLoader->LevelPacks : nullptr;
        };
    }
}

void GameControl::update() { BackButtonCheck(); }

void GameControl::BackButtonCheck() {
    const engine::Input& input = engine::Engine::current().input();
    if (!input.getKeyUp(engine::Key::Escape) && !input.getKeyUp(engine::Key::Back)) return;
    // One release is spent on one step: with a panel open, neither the onBack listeners nor the
    // switcher learns of the key.
    if (engine::FocusScope* open = engine::FocusScope::topmost()) {
        open->back();
        return;
    }
    bool handled = false;
    onBack.invoke(handled);
    if (handled || !viewsControl) return;
    ViewsControl& views = *viewsControl;
    switch (views.currentView) {
        case GameView::MainMenu:
            // Where the game cannot end itself there is nothing to ask.
            if (engine::platform::canQuit()) views.SwitchView(GameView::AreYouSure);
            break;
        case GameView::PackSelect:
            views.SwitchView(GameView::MainMenu);
            break;
        case GameView::LevelSelect:
            views.SwitchView(GameView::PackSelect);
            break;
        case GameView::PlayGame:
            // `currentView` stays PlayGame here; the Pause case below applies only when
            // `currentView` itself has been set to Pause.
            ShowOverlay(static_cast<int>(GameView::Pause));
            break;
        case GameView::AreYouSure:
            views.SwitchView(GameView::MainMenu);
            break;
        case GameView::Pause:
            views.SwitchView(GameView::PlayGame);
            break;
        case GameView::LanguageSelect:
            views.SwitchView(GameView::MainMenu);
            break;
    }
}

void GameControl::onApplicationFocus(bool focused) {
    // Only losing focus counts; getting it back does not close the pause screen.
    if (focused || !viewsControl) return;
    if (viewsControl->currentView == GameView::PlayGame) ShowOverlay(static_cast<int>(GameView::Pause));
}

void GameControl::OpenLanguageSelect() { ShowOverlay(static_cast<int>(GameView::LanguageSelect)); }

// `position` indexes the switcher's list, so the casts in the callers rely on GameView values
// matching it. A position without a screen makes ViewRoot throw.
void GameControl::ShowOverlay(int position) {
    if (!viewsControl) throw std::logic_error("GameControl: no viewsControl set");
    viewsControl->ViewRoot(position).setActive(true);
}

void GameControl::ExitGame() { engine::Engine::current().requestQuit(); }

void GameControl::fields(engine::FieldVisitor& v) {
    v("imageManager", imageManager)("levelsLoader", levelsLoader)("playControl", playControl)(
        "viewsControl", viewsControl)("playerData", playerData)("levelsLoaded", levelsLoaded)(
        "playerDataLoaded", playerDataLoaded)("FinishedEasyPack", FinishedEasyPack)(
        "FinishedMediumPack", FinishedMediumPack)("FinishedHardPack", FinishedHardPack)(
        "FinishedWinterPack", FinishedWinterPack)("FinishedExtraPack", FinishedExtraPack);
    onBack.visitFields(v, "onBack");
}
