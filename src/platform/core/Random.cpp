/*
 * Draws integers from one shared generator, created on first use, and lets a queue of scripted
 * values go before it. The methods share that state without a lock, and seeding leaves queued
 * values in place.
 */
#include "platform/core/Random.h"

#include <deque>
#include <random>

namespace engine {
namespace {

struct RandomState {
    std::mt19937_64 gen{std::random_device{}()};
    std::deque<int> scripted;
    std::uint64_t draws = 0;
};

RandomState& state() {
    static RandomState s;
    return s;
}

}  // namespace

int Random::range(int a, int b) {
    RandomState& s = state();
    ++s.draws;
    if (!s.scripted.empty()) {
        int v = s.scripted.front();
        s.scripted.pop_front();
        return v;
    }
    // Keeps b - 1 from falling below a, which the distribution forbids: range(3, 3) answers 3.
    if (b <= a) return a;
    std::uniform_int_distribution<int> dist(a, b - 1);
    return dist(s.gen);
}

void Random::seed(std::uint64_t seed) {
    state().gen.seed(seed);
    state().draws = 0;
}

void Random::seedFromSystem() { seed((std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()); }

void Random::script(std::vector<int> nextDraws) {
    state().scripted.assign(nextDraws.begin(), nextDraws.end());
    state().draws = 0;
}

void Random::clearScript() { state().scripted.clear(); }

std::uint64_t Random::draws() { return state().draws; }

}  // namespace engine
