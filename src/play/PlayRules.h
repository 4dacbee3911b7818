// The board's plain rules that do not need the scene: when a column header
// shows, how far a win unlocks a pack, which message a win earns, and what
// word a card shows.
//
// The three main packs are known by their place in the sorted pack list and
// finish at fixed level positions (79, 89, 99), whatever their files say.
// Further packs finish at the last level they offer (`no_levels` - 1), and
// winning it always earns the pack message.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "puzzle/Difficulty.h"

class Level;

struct MainPack {
    int position;
    // Inserted into the pack message as it stands, untranslated.
    const char* difficultyWord;
    int lastLevel;
    const char* preferenceKey;
};

inline constexpr std::array<MainPack, 3> kMainPacks{{
    {0, "EASY", 79, "EasyPack"},
    {1, "MEDIUM", 89, "MediumPack"},
    {2, "HARD", 99, "HardPack"},
}};

// The main pack at that position of the pack list, or none.
std::optional<MainPack> mainPackAt(int packPosition);

// The word a card shows, from its clean name: a word card reads its text in
// the player's translation table, which holds it under the card's name; a
// picture card, or a word the table lacks, reads the name itself. A picture
// card's name may equal a label's key, so only word cards are looked up.
std::string cardWord(const std::string& cleanName, bool hasPicture,
                     const std::unordered_map<std::string, std::string>& table);

// Medium and hard boards hide a header until its column is solved; a medium
// board shows the "other" column's header from the start.
bool headerVisible(Difficulty difficulty, bool columnSolved, bool isOtherHeader);

// Winning level position L unlocks position L + 1; the count never goes down
// and never passes the pack's level count.
int unlockedAfterWin(int noLevels, int noLevelsUnlocked, int levelPosition);

enum class WinKind { level, pack, game };

// `finished` holds the flags of the three main packs, by position.
WinKind winKind(int packPosition, int levelPosition, int packNoLevels, const std::array<bool, 3>& finished);

struct WinMessageKeys {
    const char* title;
    const char* body;
};
WinMessageKeys winMessageKeys(WinKind kind);

// A column whose header key is this is the odd-ones-out column; its header
// shows the text of kOtherColumnKey. The hint panel shows kHintAloneKey when
// a card's partners are all in its column already.
inline constexpr const char* kOtherHeader = "other";
inline constexpr const char* kOtherColumnKey = "varnox";
inline constexpr const char* kHintAloneKey = "hint_alone";

// `text` without white space at either end.
std::string trimmed(const std::string& text);
// The name a card's picture is looked up by, and the text of a word card:
// the card's name without ".png", trimmed.
std::string cleanCardName(const std::string& name);

// Every occurrence of `token` in `text` replaced by `value`.
std::string replaceAll(std::string text, const std::string& token, const std::string& value);

// The first-run guide's swap: a movable card that belongs in another column
// and a movable card of that column that does not, as board positions
// {from, to}; none when the board offers no such pair.
std::optional<std::pair<int, int>> guideMove(const Level& level);
