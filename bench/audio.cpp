// What the sleeping sound output costs a player: the time play() of the
// game's tap takes when the output must open again first, beside a play on a
// running output. SDL's dummy driver unless SDL_AUDIODRIVER names another.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/sdl/SdlAudioDevice.h"

namespace {

using engine::sdl::SdlAudioDevice;

// The game's own tap, as the build made it.
const std::string kTap = std::string(KINDRED_BUILD_DIR) + "/assets/Audio/tap.wav";

struct Fixture {
    Fixture() : device(0.01), click(device.loadClip(kTap)) {}
    SdlAudioDevice device;
    engine::AudioClipPtr click;
};

Fixture& fixture() {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    static Fixture f;
    return f;
}

void BM_PlayOnRunningOutput(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.device.isOpen() || !f.click) return state.SkipWithError("no sound device, or no built effects");
    for (auto _ : state) {
        int voice = f.device.play(*f.click, 1, false);
        benchmark::DoNotOptimize(voice);
        state.PauseTiming();
        f.device.stop(voice);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayOnRunningOutput)->Unit(benchmark::kMicrosecond);

void BM_PlayAfterTheOutputSlept(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.device.isOpen() || !f.click) return state.SkipWithError("no sound device, or no built effects");
    for (auto _ : state) {
        state.PauseTiming();
        while (f.device.outputRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        int voice = f.device.play(*f.click, 1, false);
        benchmark::DoNotOptimize(voice);
    }
}
BENCHMARK(BM_PlayAfterTheOutputSlept)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
