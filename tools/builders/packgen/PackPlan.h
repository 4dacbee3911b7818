// The five packs the game ships, as plain data: what each pack file holds and
// how its levels are chosen. Pack positions 0, 1 and 2 (ids 1, 2, 3) are the
// game's easy, medium and hard packs of 80, 90 and 100 levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PackStyle {
    Easy,    // clearly different categories
    Medium,  // near neighbours, some odd-ones-out columns
    Hard,    // categories that look alike
    Winter,  // winter categories only, medium rules
    Extra,   // the subtlest categories
};

struct PackSpec {
    int id = 0;
    std::string name;
    int difficulty = 0;
    int levels = 0;
    std::string file;
    PackStyle style = PackStyle::Easy;
    // Every n-th level has one "other" column; 0 for none.
    int otherEvery = 0;
    std::uint64_t seed = 0;
    // The pack draws on this many categories at least.
    int minCategories = 0;
};

inline const std::vector<PackSpec>& gamePacks() {
    static const std::vector<PackSpec> packs = {
        {1, "EASY", 1, 80, "easy.json", PackStyle::Easy, 0, 0x4B696E6472656431ull},
        {2, "MEDIUM", 2, 90, "medium.json", PackStyle::Medium, 5, 0x4B696E6472656432ull},
        {3, "HARD", 3, 100, "hard.json", PackStyle::Hard, 0, 0x4B696E6472656433ull},
        {4, "WINTER", 2, 40, "winter.json", PackStyle::Winter, 5, 0x4B696E6472656434ull, 30},
        {5, "EXTRA", 3, 40, "extra.json", PackStyle::Extra, 0, 0x4B696E6472656435ull},
    };
    return packs;
}

inline constexpr const char* kImagePack = "ImgBasePack";
// The same four cards under the same header, at most this often in the game.
inline constexpr int kMostGroupRepeats = 3;
// The first levels of the easy pack that never show a category twice.
inline constexpr int kFreshEasyLevels = 20;
// Least share of picture cards in every pack; the game reads the same in all
// six languages only through its pictures.
inline constexpr double kMinPictureShare = 0.70;
