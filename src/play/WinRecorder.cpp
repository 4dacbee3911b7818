#include "play/WinRecorder.h"

#include <array>
#include <optional>
#include <string>

#include "audio/GameSounds.h"
#include "data/PlayerData.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "platform/core/GameObject.h"
#include "play/BoardNavigation.h"
#include "platform/core/Log.h"
#include "platform/store/Storage.h"
#include "puzzle/LevelPack.h"
#include "shell/GameControl.h"
#include "social/UIReview.h"
#include "widgets/UIVictory.h"

namespace {

// What a further pack is called in the pack message: its name as the pack
// screen shows it when the translation table knows it.
std::string PackWord(const LevelPack& pack) { return TranslateOr(LowerCased(pack.name), pack.name); }

}  // namespace

WinKind RecordWin(const WonLevel& win, GameControl& game, UIReview* review) {
    LevelPack& pack = game.levelsLoader->LevelPacks.at(win.packnum);
    pack.no_levelsUnlocked = unlockedAfterWin(pack.no_levels, pack.no_levelsUnlocked, win.levelnum);

    bool updated = game.playerData && game.playerData->UpdatePlayerData();
    bool written = game.playerData && game.playerData->WritePlayerData();
    engine::Log::info(updated && written ? "true" : "false");

    std::array<bool, 3> finished{};
    for (const MainPack& main : kMainPacks) finished[main.position] = *game.PackFlag(main.position);
    WinKind kind = winKind(win.packnum, win.levelnum, pack.no_levels, finished);
    // Winter and extra are flagged as the main packs are, so that a finished
    // pack counts its last level solved; packs after them have no flag.
    if (bool* flag = game.PackFlag(win.packnum); flag && kind != WinKind::level) {
        *flag = true;
        engine::Prefs().setInt(GameControl::PackFlagKey(win.packnum), 1);
    }
    if (review) review->OnLevelWon();
    return kind;
}

void ShowVictory(const WonLevel& win, WinKind kind, const LevelPack& pack, UIVictory& panel) {
    WinMessageKeys keys = winMessageKeys(kind);
    std::string title = Translate(keys.title);
    std::string body = Translate(keys.body);
    std::optional<MainPack> main = mainPackAt(win.packnum);
    switch (kind) {
        case WinKind::level:
            body = replaceAll(body, "%levelnumber%", std::to_string(win.levelnum + 1));
            break;
        case WinKind::pack:
            body = replaceAll(body, "%levelpack%", main ? std::string(main->difficultyWord) : PackWord(pack));
            break;
        case WinKind::game:
            if (panel.NextLevelButton) panel.NextLevelButton->setActive(false);
            break;
    }
    panel.initialize(title, body);
    // After a pack's last level the button leads to the pack screen, and says so.
    panel.setNextCaption(navigation::NextControlCaption(win.levelnum, pack));
    Varnox::Utils::GameSounds::Play(Varnox::Utils::GameSounds::Won);
}
