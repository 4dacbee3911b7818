// Time of one deal (Level::randomizeState) on a 4 x 4 board of each difficulty.
// The board is dealt every time a level is loaded or reloaded; the target is
// well under 5 microseconds per deal.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Random.h"
#include "puzzle/Level.h"

namespace {

Level fourByFour(Difficulty difficulty) {
    Level level;
    level.rows = 4;
    level.columns = 4;
    level.difficulty = difficulty;
    for (int c = 0; c < level.columns; ++c) {
        Column group;
        for (int r = 0; r < level.rows; ++r)
            group.list.push_back("card_" + std::to_string(c) + "_" + std::to_string(r));
        level.solutionColumns.push_back(group);
        level.headers.push_back("header_" + std::to_string(c));
    }
    return level;
}

void BM_Deal(benchmark::State& state) {
    Level level = fourByFour(static_cast<Difficulty>(state.range(0)));
    engine::Random::seed(1);
    for (auto _ : state) {
        level.randomizeState();
        benchmark::DoNotOptimize(level.CurrentState.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_Deal)->ArgName("difficulty")->Arg(1)->Arg(2)->Arg(3);

BENCHMARK_MAIN();
