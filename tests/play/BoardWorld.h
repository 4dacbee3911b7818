// A headless board for the play and widget tests: the game's controllers wired
// by the game's own composition root, a language table, the event system and
// the board screen built by the game scene's own builder — 16 cards named
// "0".."15" in 4 columns of 4, headers, praise banners, the bars' buttons, the
// hint, refill, victory and help panels, and the parent of a floating card. Pointer input goes
// through the engine's queue, as a back end sends it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/PlayerData.h"
#include "images/AsyncPreloaderHackfix.h"
#include "images/ImageManager.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "platform/anim/Animator.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Storage.h"
#include "play/FirstRunGuide.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/PlayControl.h"
#include "puzzle/Level.h"
#include "puzzle/LevelPack.h"
#include "scenes/BoardLayout.h"
#include "scenes/GameWiring.h"
#include "scenes/SceneContext.h"
#include "shell/CanvasViewId.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "store/TempDir.h"
#include "widgets/CardPrefab.h"
#include "widgets/DragUIPassive.h"
#include "widgets/UICard.h"
#include "widgets/UIColHeader.h"
#include "widgets/UIColumnComplete.h"
#include "widgets/UIHintsBuyMore.h"
#include "widgets/UIHintsMenu.h"
#include "widgets/UIVictory.h"

namespace boardtest {

using namespace engine;
using Names = std::vector<std::string>;

inline const std::map<std::string, std::string>& englishTable() {
    static const std::map<std::string, std::string> table{
        {"fruit", "Fruit"},
        {"tools", "Tools"},
        {"animals", "Animals"},
        {"colours", "Colours"},
        {"varnox", "Odd ones out"},
        {"guide_text", "Drag the lifted card onto the marked card."},
        {"guide_locked", "A column that holds its whole group locks."},
        {"guide_skip", "Skip"},
        {"ok", "OK"},
        {"next_level", "Next level"},
        {"packs_title", "Choose a pack"},
        {"hint_wrong_column", "This group belongs in the other column."},
        {"great", "GREAT!"},
        {"good_work", "GOOD WORK!"},
        {"nicely_done", "NICELY DONE!"},
        {"column_complete", "COLUMN COMPLETE!"},
        {"well_done", "WELL DONE!"},
        {"very_good", "VERY GOOD!"},
        {"congrat", "Congratulations!"},
        {"complete_level", "You solved level %levelnumber%!"},
        {"packwon", "Pack complete!"},
        {"complete_pack", "You finished the %levelpack% pack!"},
        {"gamewon", "You beat the game!"},
        {"complete_game", "All three main packs solved."},
        {"hint_alone", "Its partners are already in its column."},
        {"winter", "Winter"},
    };
    return table;
}

inline std::string tableText(const std::map<std::string, std::string>& table) {
    std::string text;
    for (const auto& [key, value] : table) text += key + "=" + value + "\n";
    return text;
}

// Groups of a 4 x 4 level: "a0".."a3", "b0".., "c0".., "d0"..
inline Names group(char letter) {
    Names names;
    for (int i = 0; i < 4; ++i) names.push_back(std::string(1, letter) + std::to_string(i));
    return names;
}

inline const Names kHeaders{"fruit", "tools", "animals", "colours"};

inline Level makeLevel(int id, Difficulty difficulty, const Names& headers = kHeaders,
                       const std::vector<Names>& groups = {group('a'), group('b'), group('c'), group('d')}) {
    Level level;
    level.id = id;
    level.rows = 4;
    level.columns = 4;
    level.difficulty = difficulty;
    for (const Names& g : groups) level.solutionColumns.emplace_back(g);
    level.headers = headers;
    level.initLevel();
    return level;
}

inline LevelPack makePack(int id, const std::string& name, Difficulty difficulty, int levels) {
    LevelPack pack;
    pack.id = id;
    pack.name = name;
    pack.difficulty = difficulty;
    pack.no_levels = levels;
    for (int i = 0; i < levels; ++i) pack.levels.push_back(makeLevel(i + 1, difficulty));
    return pack;
}

struct BoardOptions {
    // Packs by position; the default is one easy pack of 3 levels.
    std::vector<LevelPack> packs;
    std::map<std::string, std::string> translations = englishTable();
    // Further tables by language tag ("_de", ...).
    std::map<std::string, std::map<std::string, std::string>> otherLanguages;
    // A player who has never played: the first board shows its guide.
    bool firstRun = false;
};

class BoardWorld {
public:
    explicit BoardWorld(BoardOptions options = {}) : storage_(Paths{dir.path(), dir.path(), dir.path()}) {
        Log::setEcho(false);
        Media::setRenderer(&renderer);
        // The board's animation clips are packaged files.
        Media::setAssetsRoot(std::string(KINDRED_SOURCE_DIR) + "/assets");
        engine.screen().width = 540;
        engine.screen().height = 960;
        Canvas::updateScreen(engine.screen());
        std::map<std::string, std::string> resources{
            {LanguageManager::kResourcePrefix, tableText(options.translations)},
            {LanguageManager::kFallbackResource, tableText(options.translations)}};
        for (const auto& [tag, table] : options.otherLanguages)
            resources[std::string(LanguageManager::kResourcePrefix) + tag] = tableText(table);
        LanguageManager::sources().loadText = [resources](const std::string& name) -> std::optional<std::string> {
            auto it = resources.find(name);
            if (it == resources.end()) return std::nullopt;
            return it->second;
        };
        if (!options.firstRun) storage_.prefs().setInt(FirstRunGuide::kShownKey, 1);
        engine.buildScene([&] { build(); });
        frame();
        if (options.packs.empty()) options.packs.push_back(makePack(0, "Easy", Difficulty::easy, 3));
        loader->LevelPacks = std::move(options.packs);
        game->OnLevelsLoaded();
        frame();
    }
    ~BoardWorld() {
        Log::setEcho(true);
        LanguageManager::resetSources();
        Media::setRenderer(nullptr);
        Media::setAssetsRoot("");
    }
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    // Loads level `levelnum` of pack `packnum` as a level button does.
    // The cards' intro drops are played out.
    Level& load(int packnum = 0, int levelnum = 0) {
        views->packnum = packnum;
        views->levelnum = levelnum;
        play->LoadLevel(true);
        wait(1.1f);
        return *play->currentLevel;
    }

    // Puts the board into a chosen arrangement (column after column) and
    // shows it on the widgets, as a deal would.
    void arrange(const std::vector<Names>& boardColumns) {
        Level& level = *play->currentLevel;
        level.CurrentState.clear();
        for (const Names& column : boardColumns)
            level.CurrentState.insert(level.CurrentState.end(), column.begin(), column.end());
        for (std::size_t i = 0; i < level.CurrentState.size(); ++i)
            play->cardsList[i]->setCardText(level.CurrentState[i]);
        play->UpdateViewModel(false);
        frame();
    }

    // As arrange, and the columns that hold their own group count as solved
    // (locked, banner shown), as if earlier swaps had solved them.
    void arrangeWithSolvedColumns(const std::vector<Names>& boardColumns) {
        arrange(boardColumns);
        Level& level = *play->currentLevel;
        for (int c = 0; c < level.columns; ++c) level.CurrentSolved[c] = level.checkSolvedColumn(c);
        level.UpdateLockList();
        play->UpdateViewModel(false);
        frame();
    }

    // Wins the level on the board with one last drag (c3 and d3 change places).
    void winWithLastSwap() {
        arrangeWithSolvedColumns({group('a'), group('b'), {"c0", "c1", "c2", "d3"}, {"d0", "d1", "d2", "c3"}});
        drag(11, 15);
    }

    // The words shown by the card widgets, in board order.
    Names shownWords() const {
        Names words;
        for (const Ref<UICard>& card : play->cardsList) words.push_back(card ? card->cardText->text : "<none>");
        return words;
    }

    // Registers a picture for each name in the sprite registry, as the
    // preloaded base atlas serves them.
    void addPictures(const Names& names) {
        std::vector<SpritePtr> sprites;
        for (const std::string& n : names) {
            std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
            sprites.push_back(Sprite::whole(renderer.createTexture(4, 4, pixels.data()), n));
        }
        preloader->atlas = std::make_shared<SpriteAtlas>("ImgBasePack", 4, sprites);
        auto base = std::make_shared<AtlasLoader>("", AtlasLoader::kPreloadedAtlas);
        base->sprites.resize(sprites.size());
        images->SpriteLoaders.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            images->SpriteLoaders.emplace_back(names[i], base, static_cast<int>(i));
    }

    // Centre of board position p in world units, as the grid lays it out.
    static Vec2 slot(int p) { return scenes::board::cardCentre(p); }

    // Presses and releases the pointer over the middle of `button`, as a player's tap.
    void click(const Button& button) {
        Rect r = button.gameObject().worldRect();
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        pointer(PointerEvent::Type::Down, centre);
        pointer(PointerEvent::Type::Up, centre);
    }
    // The button at `path` on the board: names from the board down, "/" between
    // them, each found at any depth below the one before ("RefillPanel/Plus10").
    Button& boardButton(const std::string& path) {
        GameObject* found = board;
        for (std::size_t from = 0; found && from <= path.size();) {
            std::size_t to = std::min(path.find('/', from), path.size());
            found = found->findChild(path.substr(from, to - from));
            from = to + 1;
        }
        if (!found || !found->getComponent<Button>()) throw std::runtime_error("no board button " + path);
        return *found->getComponent<Button>();
    }

    Vec2 px(Vec2 world) { return engine.screen().worldToScreen({world.x, world.y, 0}).xy(); }
    void pointer(PointerEvent::Type type, Vec2 world, int id = 0, PointerSource source = PointerSource::Mouse) {
        PointerEvent e;
        e.type = type;
        e.position = px(world);
        e.id = id;
        e.source = source;
        engine.input().push(e);
        frame();
    }
    // Drags the card at board position `from` with the mouse and lets go at `to`:
    // the press, a move past the drag threshold, moves to the target, the release.
    void drag(int from, Vec2 to) {
        Vec2 start = slot(from);
        pointer(PointerEvent::Type::Down, start);
        pointer(PointerEvent::Type::Move, start + Vec2{40, 0});
        pointer(PointerEvent::Type::Move, (start + to) * 0.5f);
        pointer(PointerEvent::Type::Move, to);
        pointer(PointerEvent::Type::Up, to);
    }
    void drag(int from, int to) { drag(from, slot(to)); }

    void frame(float dt = 1.0f / 60) { engine.tick(dt); }
    void wait(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) frame(dt);
    }

    TempDir dir;
    Storage storage_;
    NullRenderer renderer;
    Engine engine;

    GameControl* game = nullptr;
    ViewsControl* views = nullptr;
    LevelsLoader* loader = nullptr;
    PlayerData* playerData = nullptr;
    PlayControl* play = nullptr;
    ImageManager* images = nullptr;
    AsyncPreloaderHackfix* preloader = nullptr;
    GameObject* loadingScreen = nullptr;
    GameObject* board = nullptr;
    GameObject* pauseScreen = nullptr;
    std::vector<GameObject*> columns;
    UIHintsMenu* hints = nullptr;
    UIHintsBuyMore* refill = nullptr;
    UIVictory* victory = nullptr;
    Text* hintsLabel = nullptr;
    Text* levelLabel = nullptr;
    Button* sideNext = nullptr;

private:
    // The board as the game scene builds it, with a bare screen for each
    // other view, all wired by the game's own composition root.
    void build() {
        GameObject& language = GameObject::create("LanguageManager");
        language.addComponent<LanguageManager>();
        GameObject::create("EventSystem").addComponent<EventSystem>();

        scenes::GameParts parts = scenes::wireGame(GameObject::create("Game"));
        game = parts.game;
        loader = parts.loader;
        views = parts.views;
        playerData = parts.player;
        play = parts.play;
        images = parts.images;
        GameObject& preloading = GameObject::create("Preloader");
        preloader = &preloading.addComponent<AsyncPreloaderHackfix>();
        loadingScreen = &GameObject::create("LoadingScreen");
        loadingScreen->addComponent<Canvas>();
        preloader->Loadingscreen = loadingScreen;

        scenes::SceneContext ctx;
        ctx.game = game;
        ctx.views = views;
        ctx.play = play;
        for (int v = 0; v < kGameViewCount; ++v) {
            auto view = static_cast<GameView>(v);
            if (view == GameView::PlayGame)
                scenes::buildBoardScreen(ctx);
            else
                scenes::screenRoot("Screen" + std::to_string(v), view, false).setActive(false);
        }
        scenes::collectViews(*views);
        views->_lastView = views->currentView = GameView::PlayGame;
        board = &views->ViewRoot(static_cast<int>(GameView::PlayGame));
        board->setActive(true);
        pauseScreen = &views->ViewRoot(static_cast<int>(GameView::Pause));
        for (int c = 0; c < scenes::board::kColumns; ++c)
            columns.push_back(board->findChild("Column" + std::to_string(c)));
        hints = play->hintsMenu.get();
        refill = play->hintsBuyMore.get();
        victory = play->victoryMenu.get();
        hintsLabel = play->hintsRemaining.get();
        levelLabel = play->levelText.get();
        sideNext = play->btnSideNextLevel.get();
    }
};

}  // namespace boardtest
