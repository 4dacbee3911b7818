// The level pack reader, on whatever a developer folder may hold.
#include <cstdint>
#include <exception>
#include <string_view>

#include "levels/LevelsLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        LevelPack pack = LevelsLoader::ReadLevelPack(std::string_view(reinterpret_cast<const char*>(data), size));
        // Deal every level that has the shape the game relies on.
        for (Level& level : pack.levels)
            if (level.rows == 4 && level.columns == 4 && level.solutionColumns.size() == 4) {
                bool full = true;
                for (auto& c : level.solutionColumns) full = full && c.list.size() == 4;
                if (full) level.randomizeState();
            }
    } catch (const std::exception&) {}
    return 0;
}
