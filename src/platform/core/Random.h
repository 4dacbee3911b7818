// The one shared random generator of the game: integers in a half-open range.
//
// Seeded from the system unless a seed is fixed (the --seed option, tests).
// Tests can also script the next draws: scripted values are returned first,
// in order, whatever the range asked for.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Random {
public:
    // A uniformly drawn integer in [a, b); answers a when b <= a.
    static int range(int a, int b);
    static void seed(std::uint64_t seed);
    static void seedFromSystem();
    static void script(std::vector<int> nextDraws);
    static void clearScript();
    // Number of draws made since the last seed or script (tests count draws).
    static std::uint64_t draws();
};

}  // namespace engine
