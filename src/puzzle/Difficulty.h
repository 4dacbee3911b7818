// How hard a level or pack is, as stored in the pack files.
//
// Stored as a 32-bit integer. Pack files may hold values outside 1..3; such a
// level solves like easy or medium (no group switching) but starts with no
// locked positions, so code must not assume a value is one of the members.
#pragma once

#include <cstdint>

enum class Difficulty : std::int32_t {
    easy = 1,
    medium = 2,
    hard = 3,
};
