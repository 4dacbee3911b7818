// The answer to a hint request: two cards of one group that lie in different
// board columns. hint2 is empty when no partner outside hint1's column exists.
#pragma once

#include <string>

struct HintPair {
    std::string hint1;
    std::string hint2;

    bool operator==(const HintPair&) const = default;
};
