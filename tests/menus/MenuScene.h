// The pack and level screens inside a small game scene: the game's controllers
// wired by the game's own composition root, the pack list, a language table,
// the sound manager with the menu and board tracks, the preloader with the
// loading screen, and four screens (main menu, packs, levels, board) built
// from the menus' own prefab makers, on the null back end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "data/PlayerData.h"
#include "data/SaveData.h"
#include "data/TestStorage.h"
#include "images/AsyncPreloaderHackfix.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageTestWorld.h"
#include "menus/MenuPrefabs.h"
#include "menus/UICenterToItem.h"
#include "menus/UILevelButton.h"
#include "menus/UILevelButtonManager.h"
#include "menus/UILevelPack.h"
#include "menus/UILevelPackManager.h"
#include "menus/UISetGridHeight.h"
#include "play/PlayControl.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/GameWiring.h"
#include "shell/CanvasViewId.h"
#include "shell/GameControl.h"
#include "shell/ViewsControl.h"

// Sets the two counts but leaves the level records empty, which is enough for screens that show
// progress; a test that deals a level has to fill pack.levels itself. The counts are not checked
// against each other, so a test can ask for more unlocked levels than there are.
inline LevelPack MakePack(const std::string& name, Difficulty difficulty, int levels, int unlocked) {
    LevelPack pack;
    pack.name = name;
    pack.difficulty = difficulty;
    pack.no_levels = levels;
    pack.no_levelsUnlocked = unlocked;
    return pack;
}

// Counts the showings of the object it is on.
struct ShowProbe : engine::ComponentOf<ShowProbe> {
    int shows = 0;
    void onEnable() override { ++shows; }
};

// SetUp() installs the null devices, build() then makes the scene, and setPacks() supplies the
// packs before a view is shown. build() is not part of SetUp(), so that a test can choose the
// number of pack buttons; until it has run, the scene pointers below are null. Each test gets a
// new fixture and so a new engine.
class MenuScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1 / 60.f;
    // Four cells and three gaps take 4 * 180 + 3 * 40 = 840, which fits the scroll area's width of
    // 900.
    static constexpr engine::Vec2 kCell{180, 180};

    void SetUp() override {
        // Many tests provoke log lines on purpose; without the echo they do not clutter the
        // output. TearDown() turns it on again.
        engine::Log::setEcho(false);
        // Media keeps the addresses of two members of this fixture, so TearDown() has to take them
        // back before the members are destroyed.
        engine::Media::setRenderer(&renderer);
        engine::Media::setAudioDevice(&audio);
        // One key=value pair a line, with the keys in lower case. A pack whose name has no key
        // here makes the pack screen's update throw, which one test relies on.
        words.resources = {
            {"Languages/values",
             "easy=Easy\nmedium=Medium\nhard=Hard\nclassic=Classic\nwinter=Winter\nanimals=Animals\n"
             "extra=Extra\n"},
        };
    }
    void TearDown() override {
        // The sounds are held statically, so the tap clip set in buildSound() would otherwise live
        // on into the next test.
        Varnox::Utils::GameSounds::Clear();
        engine::Media::setAudioDevice(nullptr);
        engine::Media::setRenderer(nullptr);
        engine::Log::setEcho(true);
    }

    // Builds the scene with the main menu shown; `packButtons` buttons on the pack screen.
    void build(int packButtons = 5) {
        words.createManager();
        engine.buildScene([&] {
            scenes::GameParts parts = scenes::wireGame(engine::GameObject::create("GameControl"));
            control = parts.game;
            views = parts.views;
            loader = parts.loader;
            board = parts.play;

            // The index doubles as the GameView value: packs are 1, levels 2 and the board 3.
            // shown() finds a screen by the same number, so the order of creation must follow the
            // enum.
            for (int i = 0; i < 4; ++i) {
                auto& root = engine::GameObject::create("Screen" + std::to_string(i));
                root.rect().sizeDelta = {1080, 1920};
                root.addComponent<CanvasViewId>().gameView = static_cast<GameView>(i);
                screens.push_back(&root);
                root.setActive(i == 0);
            }
            // Has to follow the loop, as the screens must exist and carry their CanvasViewId
            // before they can be collected.
            scenes::collectViews(*views);
            buildPackScreen(*screens[1], packButtons);
            buildLevelScreen(*screens[2]);
            buildSound();
            preloader = &engine::GameObject::create("Preloader").addComponent<AsyncPreloaderHackfix>();
            loadingScreen = &engine::GameObject::create("Loading");
            loadingScreen->setActive(false);
            // Added while the object is inactive, so that building the scene does not count as a
            // showing and the count starts at 0.
            loadingProbe = &loadingScreen->addComponent<ShowProbe>();
            preloader->Loadingscreen = loadingScreen;
        });
        // levelsLoaded goes back to false only after this frame. From then on the pack screen
        // leaves its buttons alone until setPacks() is called.
        tick();
        // The loader found no pack files; the tests give the packs.
        control->levelsLoaded = false;
    }

    void buildPackScreen(engine::GameObject& screen, int buttons) {
        packs = &screen.addComponent<UILevelPackManager>();
        views->uiLevelPackManager = packs;
        // When the views controller raises packListStale, the manager fills its buttons anew.
        views->packListStale.addListener(*packs, &UILevelPackManager::UpdateLevelPacks);
        auto& container = engine::GameObject::create("Packs", &screen);
        // The order in this list decides the pack: button i shows and opens pack i.
        for (int i = 0; i < buttons; ++i) packs->levelPacksUI.push_back(&MakePackButton(container));
    }

    void buildLevelScreen(engine::GameObject& screen) {
        auto& scroll = engine::GameObject::create("Scroll", &screen);
        // A grid of 80 levels is 4360 high, far more than 1400, so scrolling to a level has a
        // visible effect.
        scroll.rect().sizeDelta = {900, 1400};
        scroll.addComponent<engine::Mask>();
        scrollRect = &scroll.addComponent<engine::ScrollRect>();
        center = &scroll.addComponent<UICenterToItem>();

        grid = &engine::GameObject::create("Grid", &scroll);
        auto& r = grid->rect();
        // The grid hangs from the top edge and spans the full width. With the pivot at the top as
        // well, added rows extend it downwards and the first row keeps its place.
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        // The 0 adds nothing to the stretched width. The height is only a starting value that
        // gives way to the height of the rows.
        r.sizeDelta = {0, 200};
        layout = &grid->addComponent<engine::GridLayoutGroup>();
        layout->cellSize = kCell;
        layout->spacing = {40, 40};
        // Four columns put level j in row j / 4, counted from 0; the scrolling test depends on
        // this.
        layout->constraintCount = 4;
        gridHeight = &grid->addComponent<UISetGridHeight>();
        levels = &grid->addComponent<UILevelButtonManager>();

        scrollRect->content = grid;
        scrollRect->horizontal = false;
        // The centring script must get the same mask, content and scroll rect that are in use
        // above, since it turns a button's place in the grid into a position of that scroll rect.
        center->MaskTransform = &scroll;
        center->_content = grid;
        center->_scrollRect = scrollRect;

        art = MakeLevelButtonArt(64);
        // The template gets no parent, so it is not among the grid's children and childCount()
        // counts the copies alone.
        buttonTemplate = &MakeLevelButtonTemplate(nullptr, art, kCell).gameObject();
        SetUpLevelButtons(*levels, *buttonTemplate, art);
        levels->scriptCenterToItem = center;
    }

    void buildSound() {
        using namespace Varnox::Utils;
        sound = &engine::GameObject::create("SoundManager").addComponent<SoundManager>();
        sound->data = std::make_shared<SaveData>();
        music = &engine::GameObject::create("MusicPlayer").addComponent<MusicPlayer>();
        // Sixty seconds is far longer than the few frames a test runs, so no track reaches its end
        // and playsOf() counts only deliberate starts.
        music->sounds = {clip("menu", 60), clip("board", 60)};
        GameSounds::Set(GameSounds::Tap, clip("tap", 0.1f));
    }
    static Varnox::Utils::SoundPtr clip(const std::string& name, float seconds) {
        return std::make_shared<Varnox::Utils::Sound>(
            Varnox::Utils::Sound{engine::NullAudioDevice::makeClip(name, seconds)});
    }

    // The loader's pack list, reported loaded.
    void setPacks(std::vector<LevelPack> list) {
        // The whole list is replaced, so pointers to earlier packs, such as those in the pack
        // buttons, must not be used after this. The flag follows once the list is in place.
        loader->LevelPacks = std::move(list);
        control->levelsLoaded = true;
    }

    void tick() { engine.tick(kFrame); }
    void show(GameView view) { views->SwitchView(view); }
    // Shows the level screen for pack `packnum` at level `levelnum`.
    void showLevels(int packnum, int levelnum = 0) {
        // Both numbers have to be set before the switch, because the showing itself rebuilds the
        // grid and scrolls. To show the screen a second time, leave it first.
        views->packnum = packnum;
        views->levelnum = levelnum;
        show(GameView::LevelSelect);
    }
    // Looks at the screen object and not at currentView, so a test can check that the two agree.
    bool shown(GameView view) const { return screens[static_cast<int>(view)]->activeSelf(); }

    // Counts over everything the device has played since the fixture was made; nothing resets it
    // between two showings.
    int playsOf(const std::string& name) const {
        int n = 0;
        for (const auto& play : audio.plays())
            if (play.clip == name) ++n;
        return n;
    }

    TestStorage storage;
    LanguageTestWorld words;
    engine::NullRenderer renderer;
    engine::NullAudioDevice audio;
    // Declared after the storage, the language table and the devices, so it is destroyed before
    // them, while they still exist.
    engine::Engine engine;

    // None of these pointers owns its object. They are set by build() and lead into the scene, so
    // they are good only as long as the object they name.
    GameControl* control = nullptr;
    // The play controller, with no card widgets: a deal fills in the level only.
    PlayControl* board = nullptr;
    ViewsControl* views = nullptr;
    LevelsLoader* loader = nullptr;
    std::vector<engine::GameObject*> screens;
    UILevelPackManager* packs = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    UICenterToItem* center = nullptr;
    engine::GameObject* grid = nullptr;
    engine::GridLayoutGroup* layout = nullptr;
    UISetGridHeight* gridHeight = nullptr;
    UILevelButtonManager* levels = nullptr;
    engine::GameObject* buttonTemplate = nullptr;
    // Kept so that tests can tell a playable button from a locked one by comparing its sprite with
    // these.
    LevelButtonArt art;
    Varnox::Utils::SoundManager* sound = nullptr;
    Varnox::Utils::MusicPlayer* music = nullptr;
    AsyncPreloaderHackfix* preloader = nullptr;
    engine::GameObject* loadingScreen = nullptr;
    ShowProbe* loadingProbe = nullptr;
};
