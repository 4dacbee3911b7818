// The game controller: the single root through which every part reaches the
// shared objects (the pack list, the progress file, the screen switcher, the
// play controller, the sprite registry).
//
// Promises:
// - One instance: a later controller destroys its own object at creation.
// - At start the value tweens are started and the five pack-completion flags
//   are read from the preference store; a missing key is stored as 0. Only
//   the value 1 sets a flag.
// - The progress file is read and merged once the level loader reports every
//   pack read; a failed merge is tried again at the next report.
// - The back key (released this frame) first closes the open panel or
//   overlay drawn on top (its FocusScope's back button), then lets the
//   listeners of onBack take it (the board puts down a card held with the
//   keyboard), and only then acts on the switcher's `currentView`; on the
//   board it shows the pause screen on top without a switch, as losing focus
//   on the board does.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class ImageManager;
class LevelsLoader;
class PlayControl;
class ViewsControl;
class PlayerData;

class GameControl : public engine::ComponentOf<GameControl> {
public:
    static constexpr const char* kEasyPackKey = "EasyPack";
    static constexpr const char* kMediumPackKey = "MediumPack";
    static constexpr const char* kHardPackKey = "HardPack";
    static constexpr const char* kWinterPackKey = "WinterPack";
    static constexpr const char* kExtraPackKey = "ExtraPack";

    // The single live controller; reads empty once it is gone.
    static engine::Ref<GameControl> me;

    // Taken from the controller's children at start when not set.
    engine::Ref<ImageManager> imageManager;
    engine::Ref<LevelsLoader> levelsLoader;
    // The play controller also stores itself here when it loads a level.
    engine::Ref<PlayControl> playControl;
    engine::Ref<ViewsControl> viewsControl;
    engine::Ref<PlayerData> playerData;
    bool levelsLoaded = false;
    bool playerDataLoaded = false;
    bool FinishedEasyPack = false;
    bool FinishedMediumPack = false;
    bool FinishedHardPack = false;
    bool FinishedWinterPack = false;
    bool FinishedExtraPack = false;
    // The completion flag of the pack at that position of the sorted pack
    // list and its preference key, in the order easy, medium, hard, winter,
    // extra; null for a position past them.
    bool* PackFlag(int position);
    static const char* PackFlagKey(int position);
    // Asked before the screen's own back action; a listener that used the key sets the flag.
    engine::Event<bool&> onBack;

    void awake() override;
    void start() override;
    void update() override;
    // The back key arrives as input, which brings its own frame.
    bool needsFrames() const override { return false; }
    void onApplicationFocus(bool focused) override;

    // Called by the level loader when every pack is read.
    void OnLevelsLoaded();
    // Hands this controller to the loader and the progress holder set in
    // `levelsLoader` and `playerData`: the loader's report reaches
    // OnLevelsLoaded, and the progress holder reads the packs from here.
    // Called at wiring, once the fields are set.
    void Connect();
    // Shows the language screen over the current one; `currentView` stays.
    void OpenLanguageSelect();
    void ExitGame();

    void fields(engine::FieldVisitor& v) override;

private:
    void SingletonCheck();
    void StartValueAnimation();
    void GetComponents();
    void ReadPackFlags();
    void BackButtonCheck();
    // Makes the screen at `position` of the switcher's `Views` visible.
    void ShowOverlay(int position);
};
