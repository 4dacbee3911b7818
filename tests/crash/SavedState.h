// What the crash writer stores for save number n, and the checker that reads
// both files back the way the game would and says whether they hold one
// whole save each.
//
// Save n puts into the preferences "crashCounter" = n and "crashText" = a
// text made from n whose length changes from save to save, and into the
// progress file kPacks pack entries, entry i with n + i levels unlocked. A
// file that mixes two saves, is cut short or is empty does not read back as
// any save.
#pragma once

#include <optional>
#include <string>

namespace crash {

inline constexpr const char* kCounterKey = "crashCounter";
inline constexpr const char* kTextKey = "crashText";
inline constexpr int kPacks = 5;

std::string textFor(int n);
std::string packNameFor(int pack);

// One file read back: absent, the save number it holds, or why it is damaged.
struct FileState {
    bool exists = false;
    int save = 0;
    std::string problem;
};

struct SavedState {
    FileState prefs;
    FileState progress;
    // Files beside them that only a damaged read would leave (".damaged").
    std::string strayProblem;
};

// Reads `dir`/preferences.txt and `dir`/player.dat without changing them.
SavedState readSavedState(const std::string& dir);

}  // namespace crash
