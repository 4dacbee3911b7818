/*
 * Decides where the player goes after a level, changing the level number or the view on the
 * ViewsControl it is given.
 */
#include "play/BoardNavigation.h"

#include "audio/MusicPlayer.h"
#include "platform/core/GameObject.h"
#include "puzzle/LevelPack.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"

namespace navigation {

// Level numbers count from 0: in a pack of 10, level 9 is the last. An empty pack compares against
// -1, so level 0 counts as last too.
bool LastOfPack(int levelnum, const LevelPack& pack) { return levelnum >= static_cast<int>(pack.levels.size()) - 1; }

const char* NextControlCaption(int levelnum, const LevelPack& pack) {
    return LastOfPack(levelnum, pack) ? "packs_title" : "next_level";
}

bool ToNextLevel(ViewsControl& views, const LevelPack& pack) {
    if (LastOfPack(views.levelnum, pack)) {
        views.SwitchView(GameView::PackSelect);
        return false;
    }
    views.levelnum = views.levelnum + 1;
    return true;
}

void ToLevelSelect(ViewsControl& views) {
    views.ViewRoot(static_cast<int>(GameView::Pause)).setActive(false);
    views.SwitchView(GameView::LevelSelect);
    Varnox::Utils::MusicPlayer::SwitchTo(Varnox::Utils::MusicPlayer::kMenuTrack);
}

}  // namespace navigation
