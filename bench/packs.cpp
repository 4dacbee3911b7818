// Reading level packs: the shipped packs as the game loads them at start,
// and one generated pack of 10,000 levels. Reported as bytes of pack text
// per second; the target is at least 50 MB/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "levels/LevelsLoader.h"
#include "platform/core/Log.h"
#include "platform/store/Resources.h"
#include "platform/store/Storage.h"

namespace {

namespace fs = std::filesystem;

// The packaged resources that hold the shipped packs: the build's staged
// assets, else the source tree's.
std::string shippedAssets() {
    for (const char* root : {KINDRED_SOURCE_DIR "/build/assets", KINDRED_SOURCE_DIR "/assets"})
        if (fs::is_directory(fs::path(root) / "Levels")) return root;
    return "";
}

std::string generatedPack(int levels) {
    std::string text = R"({"name": "GENERATED", "imagepack": "base", "id": 9, "no_levels": )" + std::to_string(levels) +
                       R"(, "difficulty": 2, "levels": [)";
    for (int l = 0; l < levels; ++l) {
        if (l) text += ",";
        text += "\n{\"id\": " + std::to_string(l + 1) + R"(, "label": "level", "columns": 4, "rows": 4, "depends": 0)";
        for (int g = 1; g <= 4; ++g) {
            text += ", \"row" + std::to_string(g) + "\": [";
            for (int c = 0; c < 4; ++c)
                text += "\"card " + std::to_string(l) + "-" + std::to_string(g) + "-" + std::to_string(c) + ".png\", ";
            text += "\"HEADER_" + std::to_string(g) + "\"]";
        }
        text += "}";
    }
    return text + "]}";
}

// The whole start-up read: every pack file below Levels/, parsed and sorted.
void BM_LoadShippedPacks(benchmark::State& state) {
    std::string assets = shippedAssets();
    if (assets.empty()) {
        state.SkipWithError("no shipped packs (build the game first)");
        return;
    }
    fs::path scratch = fs::temp_directory_path() / "kindred-bench-packs";
    engine::Storage storage(engine::Paths{(scratch / "config").string(), (scratch / "data").string(), assets});
    std::int64_t bytes = 0;
    for (const engine::TextResource& r : storage.resources().loadAllTexts(LevelsLoader::loadPath))
        bytes += static_cast<std::int64_t>(r.text.size());
    LevelsLoader loader;
    for (auto _ : state) {
        loader.LoadLevels();
        benchmark::DoNotOptimize(loader.LevelPacks.data());
    }
    state.SetBytesProcessed(bytes * state.iterations());
    state.counters["packs"] = static_cast<double>(loader.LevelPacks.size());
    fs::remove_all(scratch);
}

void BM_ReadGeneratedPack(benchmark::State& state) {
    std::string text = generatedPack(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LevelPack pack = LevelsLoader::ReadLevelPack(text);
        benchmark::DoNotOptimize(pack.levels.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}

}  // namespace

BENCHMARK(BM_LoadShippedPacks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGeneratedPack)->ArgName("levels")->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
