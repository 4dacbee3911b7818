/*
 * Stateless rules that work on plain positions, flags and strings and change nothing they are
 * given. Pack rules look a position up in kMainPacks first and treat a miss as a further pack. A
 * win flows from winKind to winMessageKeys, whose texts the caller fills in with replaceAll. Card
 * names go through cleanCardName before cardWord looks them up. guideMove scans a level's board
 * for a swap without making it.
 */
#include "play/PlayRules.h"

#include <algorithm>

#include "puzzle/Level.h"

std::optional<MainPack> mainPackAt(int packPosition) {
    for (const MainPack& p : kMainPacks)
        if (p.position == packPosition) return p;
    return std::nullopt;
}

bool headerVisible(Difficulty difficulty, bool columnSolved, bool isOtherHeader) {
    if (isOtherHeader && difficulty == Difficulty::medium) return true;
    bool waitsForSolve = difficulty == Difficulty::medium || difficulty == Difficulty::hard;
    // Easy boards, and difficulty values outside the enum, show the header at once.
    return waitsForSolve ? columnSolved : true;
}

int unlockedAfterWin(int noLevels, int noLevelsUnlocked, int levelPosition) {
    // Positions count from zero, so winning position 4 opens position 5, which takes a count of 6.
    // In a pack of 80, winning position 79 gives 81, cut to 80; replaying position 4 with 10
    // unlocked keeps 10.
    return std::min(noLevels, std::max(levelPosition + 2, noLevelsUnlocked));
}

WinKind winKind(int packPosition, int levelPosition, int packNoLevels, const std::array<bool, 3>& finished) {
    std::optional<MainPack> main = mainPackAt(packPosition);
    if (!main) return levelPosition == packNoLevels - 1 ? WinKind::pack : WinKind::level;

    // The flags must be read before this win is stored: a pack already flagged earns the level
    // message even at its last level. For pack 1 at level 89, {true, false, true} gives game and
    // {true, false, false} gives pack.
    bool thisFinished = finished[main->position];
    if (thisFinished || levelPosition != main->lastLevel) return WinKind::level;
    bool othersFinished = true;
    for (const MainPack& other : kMainPacks)
        if (other.position != main->position && !finished[other.position]) othersFinished = false;
    return othersFinished ? WinKind::game : WinKind::pack;
}

WinMessageKeys winMessageKeys(WinKind kind) {
    switch (kind) {
        case WinKind::game:
            return {"gamewon", "complete_game"};
        case WinKind::pack:
            return {"packwon", "complete_pack"};
        case WinKind::level:
            break;
    }
    return {"congrat", "complete_level"};
}

std::string replaceAll(std::string text, const std::string& token, const std::string& value) {
    // An empty token is found at each position, so the loop below would never end.
    if (token.empty()) return text;
    // The search resumes behind the inserted value, so a value that contains the token, such as
    // "a" replaced by "aa", is not replaced again.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The extension goes first, so that a space before it is trimmed too: "cat .png" becomes "cat".
std::string cleanCardName(const std::string& name) { return trimmed(replaceAll(name, ".png", "")); }

std::string cardWord(const std::string& cleanName, bool hasPicture,
                     const std::unordered_map<std::string, std::string>& table) {
    if (hasPicture) return cleanName;
    auto it = table.find(cleanName);
    return it == table.end() ? cleanName : it->second;
}

std::optional<std::pair<int, int>> guideMove(const Level& level) {
    const int rows = level.rows;
    const int size = static_cast<int>(level.CurrentState.size());
    if (rows <= 0) return std::nullopt;
    auto locked = [&](int p) {
        return std::find(level.LockedList.begin(), level.LockedList.end(), p) != level.LockedList.end();
    };
    // The smaller count keeps the group index valid when the level declares more columns than it
    // has groups.
    const int columns = std::min(level.columns, static_cast<int>(level.solutionColumns.size()));
    for (int c = 0; c < columns && c * rows < size; ++c) {
        const Column& group = level.solutionColumns[static_cast<std::size_t>(c)];
        for (int to = c * rows; to < std::min(size, (c + 1) * rows); ++to) {
            // A target must be movable and hold a card foreign to group c. With 4 rows and c = 1,
            // targets are 4 to 7, and the source is sought outside that range.
            if (locked(to) || group.Contains(level.CurrentState[static_cast<std::size_t>(to)])) continue;
            for (int from = 0; from < size; ++from)
                if (from / rows != c && !locked(from) &&
                    group.Contains(level.CurrentState[static_cast<std::size_t>(from)]))
                    return std::pair{from, to};
        }
    }
    return std::nullopt;
}
