// Deterministic random numbers for the pack generator. The same seed gives the
// same sequence with every compiler and standard library (the standard
// distributions and std::shuffle promise no such thing), so rebuilding the
// packs from the same bank gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); n must be positive.
    std::size_t below(std::size_t n) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x;
        do x = next();
        while (x >= limit);
        return static_cast<std::size_t>(x % n);
    }

    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
    }

    // An index drawn with the given integer weights; -1 when they are all zero.
    int weighted(const std::vector<std::uint64_t>& weights) {
        std::uint64_t total = 0;
        for (std::uint64_t w : weights) total += w;
        if (total == 0) return -1;
        std::uint64_t r = next() % total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i]) return static_cast<int>(i);
            r -= weights[i];
        }
        return -1;
    }

private:
    std::uint64_t state_;
};
