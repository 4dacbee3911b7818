// The level pack reader, on whatever a developer folder may hold, and the deal,
// the hint and a few swaps of every level the loader keeps. Only the reader's
// own refusal is expected; any other exception is a finding.
#include <cstdint>
#include <string_view>

#include "levels/LevelsLoader.h"
#include "puzzle/BoardShape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LevelPack pack;
    try {
        pack = LevelsLoader::ReadLevelPack(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const LevelPackError&) {
        return 0;
    }
    for (Level& level : pack.levels) {
        if (!boardMisfit(level).empty()) continue;
        level.randomizeState();
        // The input's bytes pick the swaps, so that solved and locked columns come up.
        for (std::size_t i = 0; i + 1 < size && i < 64; i += 2) {
            const int positions = kBoardColumns * kBoardRows;
            level.PlaySwapPlaces(data[i] % positions, data[i + 1] % positions);
            (void)level.getHintPair();
        }
        (void)level.checkSolvedAll();
    }
    return 0;
}
