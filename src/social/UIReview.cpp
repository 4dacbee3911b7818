/*
 * Counts wins and opens the rate prompt once the count, the two member flags and the stored
 * preference allow it. Yes and No both close it, but Yes writes a preference while No only sets a
 * member flag.
 */
#include "social/UIReview.h"

#include "social/ShareButton.h"

#include "platform/store/Storage.h"
#include "platform/system/Links.h"
#include "social/GameLinks.h"

void UIReview::awake() {
    if (appId.empty()) appId = GameLinks::AppId;
}

void UIReview::ShowRateWindow() { gameObject().setActive(true); }

void UIReview::Yes() {
    // Only a page that opened counts as rated; otherwise the prompt stays for Later.
    if (!social::OpenPage(GameLinks::RatePage, notice.get())) return;
    engine::Prefs().setInt("rated", 1);
    gameObject().setActive(false);
}

void UIReview::No() {
    declined_ = true;
    gameObject().setActive(false);
}

void UIReview::OnLevelWon() {
    ++PlayedLevels;
    // With RateToShow = 10, wins 1 to 9 stop here and win 10 goes on; after that shownThisRun_
    // stops win 11 and later ones.
    if (PlayedLevels < RateToShow || declined_ || shownThisRun_) return;
    engine::PreferenceStore& prefs = engine::Prefs();
    if (prefs.hasKey("rated") && prefs.getInt("rated") == 1) return;
    shownThisRun_ = true;
    ShowRateWindow();
}
