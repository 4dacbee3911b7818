// Loading one level onto the board, as a level button does: the game's own
// scenes built headless (null renderer and sound), run to the board, then
// PlayControl::LoadLevel timed on its own and together with the frame that
// shows the dealt board (layout and the UI's drawing into the null renderer).
// The target is under 1 ms for the load.
//
// The packs are the build's shipped ones; a build without them gets one
// generated pack in the developer folder, with cards named after the atlas's
// first sprites.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "platform/backend/null/NullAudioDevice.h"
#include "platform/backend/null/NullRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Media.h"
#include "platform/store/Storage.h"
#include "platform/system/PushService.h"
#include "play/PlayControl.h"
#include "scenes/GameScenes.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

namespace {

namespace fs = std::filesystem;

// The build's staged resources: beside the bench folder, else in the source tree's build.
std::string builtAssets() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (const fs::path& root :
         {exe.parent_path().parent_path() / "assets", fs::path(KINDRED_SOURCE_DIR "/build/assets")})
        if (fs::exists(root / "Atlases/ImgBasePack.json", ec)) return root.string();
    return "";
}

// One pack of four 4 x 4 levels whose cards are the atlas's first sixteen sprites.
std::string generatedPack(const std::string& assets) {
    std::ifstream in(assets + "/Atlases/ImgBasePack.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json index = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<std::string> names;
    if (index.is_object() && index.contains("sprites") && index["sprites"].is_array())
        for (const auto& s : index["sprites"])
            if (names.size() < 16 && s.is_object() && s.contains("name") && s["name"].is_string())
                names.push_back(s["name"].get<std::string>());
    while (names.size() < 16) names.push_back("card" + std::to_string(names.size()));
    nlohmann::json pack = {{"name", "GENERATED"}, {"imagepack", "ImgBasePack"},       {"id", 1}, {"no_levels", 4},
                           {"difficulty", 1},     {"levels", nlohmann::json::array()}};
    for (int l = 1; l <= 4; ++l) {
        nlohmann::json level = {
            {"id", l}, {"label", "Level " + std::to_string(l)}, {"columns", 4}, {"rows", 4}, {"depends", 0}};
        for (int g = 0; g < 4; ++g) {
            nlohmann::json row = nlohmann::json::array();
            for (int c = 0; c < 4; ++c) row.push_back(names[static_cast<std::size_t>(g * 4 + c)]);
            row.push_back("other");
            level["row" + std::to_string(g + 1)] = row;
        }
        pack["levels"].push_back(level);
    }
    return pack.dump();
}

// The game started headless and taken to the board with the first level of the first pack.
class BoardGame {
public:
    explicit BoardGame(const std::string& assets) : scratch_(fs::temp_directory_path() / "kindred-bench-level-load") {
        fs::remove_all(scratch_);
        scenes::SceneOptions options;
        if (!fs::is_directory(fs::path(assets) / LevelsLoader::loadPath)) {
            fs::create_directories(scratch_ / "data/Levels");
            std::ofstream(scratch_ / "data/Levels/generated.json") << generatedPack(assets);
            options.devLevels = true;
        }
        engine::Log::setEcho(false);
        engine::Media::setAssetsRoot(assets);
        engine::Media::setRenderer(&renderer_);
        engine::Media::setAudioDevice(&audio_);
        LanguageManager::OverrideDeviceLanguage("English");
        storage_ = std::make_unique<engine::Storage>(
            engine::Paths{(scratch_ / "config").string(), (scratch_ / "data").string(), assets});
        scenes::registerGameScenes(engine_, options);
        engine_.loadScene("Loading");
        for (int i = 0; i < 600 && !(GameControl::me && GameControl::me->levelsLoaded); ++i) frame();
        GameControl* game = GameControl::me.get();
        if (!game || !game->levelsLoaded || !game->levelsLoader || game->levelsLoader->LevelPacks.empty() ||
            !game->viewsControl || !game->playControl)
            return;
        game->viewsControl->packnum = 0;
        game->viewsControl->levelnum = 0;
        game->viewsControl->SwitchView(GameView::PlayGame);
        for (int i = 0; i < 10; ++i) frame();
        play_ = game->playControl.get();
        if (play_) play_->LoadLevel(true);
        for (int i = 0; i < 10; ++i) frame();
    }
    ~BoardGame() {
        engine::push::PushService::shutdown();
        engine::Media::setRenderer(nullptr);
        engine::Media::setAudioDevice(nullptr);
        LanguageManager::resetSources();
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    PlayControl* play() const { return play_; }
    void frame() { engine_.tick(1 / 60.f); }

private:
    fs::path scratch_;
    engine::NullRenderer renderer_;
    engine::NullAudioDevice audio_;
    engine::Engine engine_;
    std::unique_ptr<engine::Storage> storage_;
    PlayControl* play_ = nullptr;
};

// Some runs need the game; each builds its own, as a cold start would.
bool ready(benchmark::State& state, std::unique_ptr<BoardGame>& game) {
    std::string assets = builtAssets();
    if (assets.empty()) {
        state.SkipWithError("no built assets (build the game first)");
        return false;
    }
    game = std::make_unique<BoardGame>(assets);
    if (!game->play() || !game->play()->currentLevel) {
        state.SkipWithError("the board did not come up");
        return false;
    }
    return true;
}

void BM_LoadLevel(benchmark::State& state) {
    std::unique_ptr<BoardGame> game;
    if (!ready(state, game)) return;
    PlayControl& play = *game->play();
    for (auto _ : state) {
        play.LoadLevel(true);
        benchmark::DoNotOptimize(play.currentLevel);
        // The frame between two loads lets the board's tweens finish, as a player's would.
        state.PauseTiming();
        game->frame();
        state.ResumeTiming();
    }
}

void BM_LoadLevelAndFrame(benchmark::State& state) {
    std::unique_ptr<BoardGame> game;
    if (!ready(state, game)) return;
    PlayControl& play = *game->play();
    for (auto _ : state) {
        play.LoadLevel(true);
        game->frame();
        benchmark::DoNotOptimize(play.currentLevel);
    }
}

}  // namespace

BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLevelAndFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
