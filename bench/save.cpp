// Saving and reading the progress file. A save is what the victory sequence
// does after every win (bring the pack list up to date, write the file); its
// target is under 5 ms, with the flush to disk timed on its own. Reading and
// merging a file of 1,000 pack entries stands for the start-up read; 10,000
// and 100,000 show that the merge grows linearly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/PlayerData.h"
#include "data/ProgressFormat.h"
#include "levels/LevelsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Files.h"
#include "platform/store/Storage.h"
#include "scenes/GameWiring.h"
#include "shell/GameControl.h"

namespace {

namespace fs = std::filesystem;

// A game controller with its loader holding `packs` packs and a progress
// holder, over a scratch data directory.
class SaveScene {
public:
    explicit SaveScene(int packs)
        : scratch_(fs::temp_directory_path() / ("kindred-bench-save-" + std::to_string(packs))),
          storage_(engine::Paths{(scratch_ / "config").string(), (scratch_ / "data").string(),
                                 (scratch_ / "assets").string()}) {
        scenes::GameParts parts = scenes::wireGame(engine::GameObject::create("GameControl"));
        control = parts.game;
        loader = parts.loader;
        player = parts.player;
        for (int i = 0; i < packs; ++i) {
            LevelPack pack;
            pack.id = i;
            pack.name = "PACK " + std::to_string(i);
            pack.no_levels = 100;
            pack.no_levelsUnlocked = 1 + i % 100;
            loader->LevelPacks.push_back(pack);
        }
        control->levelsLoaded = true;
        player->ReadPlayerData();
        player->LoadPlayerData();
    }
    ~SaveScene() {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    GameControl* control = nullptr;
    LevelsLoader* loader = nullptr;
    PlayerData* player = nullptr;

private:
    fs::path scratch_;
    engine::Engine engine_;
    engine::Storage storage_;
};

// The save without the disk: the list rebuilt, the tree serialised and compressed.
void BM_SaveInMemory(benchmark::State& state) {
    SaveScene scene(5);
    for (auto _ : state) {
        scene.player->UpdatePlayerData();
        std::vector<std::uint8_t> bytes = encodeProgressFile(scene.player->data);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The flush alone: the encoded bytes written atomically (temporary file,
// flushed to disk, renamed over the file).
void BM_SaveFlushToDisk(benchmark::State& state) {
    SaveScene scene(5);
    scene.player->UpdatePlayerData();
    std::vector<std::uint8_t> bytes = encodeProgressFile(scene.player->data);
    std::string path = PlayerData::FilePath();
    for (auto _ : state) benchmark::DoNotOptimize(engine::files::writeBytesAtomic(path, bytes));
}

// The whole save as the game makes it.
void BM_Save(benchmark::State& state) {
    SaveScene scene(5);
    for (auto _ : state) {
        scene.player->UpdatePlayerData();
        benchmark::DoNotOptimize(scene.player->WritePlayerData());
    }
}

void BM_ReadAndMerge(benchmark::State& state) {
    int packs = static_cast<int>(state.range(0));
    SaveScene scene(packs);
    scene.player->SaveData();
    for (LevelPack& pack : scene.loader->LevelPacks) pack.no_levelsUnlocked = 1;
    for (auto _ : state) {
        scene.player->ReadPlayerData();
        benchmark::DoNotOptimize(scene.player->LoadPlayerData());
    }
    state.counters["entries"] = packs;
}

}  // namespace

BENCHMARK(BM_SaveInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFlushToDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndMerge)->ArgName("entries")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    engine::Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
