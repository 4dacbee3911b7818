// Column banners, the help panel and the board's panels.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "play/BoardWorld.h"
#include "widgets/UIHelpPanel.h"

using namespace boardtest;

namespace {

// Drives the board's banners, panels and column headers through their own methods and reads back
// what they show. Each test builds a fresh BoardWorld, lets simulated time pass with wait or
// frame, then compares text, enabled flags and animator state. Banner progress is read as
// normalised time, where 1 is one full play of the clip. Tests that need a known praise word
// script Random before showing a banner and clear the script afterwards, because it is set outside
// the board.
float bannerTime(const UIColumnComplete& banner) {
    return banner.CompleteAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime;
}

}  // namespace

TEST(Banners, AShownBannerKeepsItsWordAndAnimationWhenShownAgain) {
    BoardWorld w;
    UIColumnComplete& banner = *w.play->ColumnComplete[1];
    // The first show draws 2 and gets "NICELY DONE!". A second draw would take the 4 and change
    // the word to "WELL DONE!", so the unchanged text below proves that showing a visible banner
    // draws nothing.
    Random::script({2, 4});
    banner.SetEnabled(true);
    EXPECT_EQ(banner.completedText->text, "NICELY DONE!");
    EXPECT_TRUE(banner.graphics->activeSelf());
    EXPECT_FALSE(banner.animEnded);
    w.wait(0.9f);
    float playedFor = bannerTime(banner);
    EXPECT_GT(playedFor, 0.3f);

    banner.SetEnabled(true);
    EXPECT_EQ(banner.completedText->text, "NICELY DONE!");
    EXPECT_GE(bannerTime(banner), playedFor) << "not restarted";
    w.wait(0.5f);
    EXPECT_FALSE(banner.animEnded);
    EXPECT_NEAR(banner.completedText->color.a, 1, 0.01) << "the word stands a while";
    // 0.9 + 0.5 + 0.6 = 2.0 s have now passed since the first show. Had the second show restarted
    // the clip, only 1.1 s would have played, less than the 1.4 s at which it was still running.
    w.wait(0.6f);
    EXPECT_TRUE(banner.animEnded) << "played once through";
    EXPECT_TRUE(banner.graphics->activeSelf()) << "it stays until hidden";
    EXPECT_EQ(banner.completedText->color.a, 0) << "but faded, so the column's cards show again";
    Random::clearScript();
}

TEST(Banners, HidingRewindsAndFreezesAndTheNextShowStartsOver) {
    BoardWorld w;
    UIColumnComplete& banner = *w.play->ColumnComplete[0];
    banner.SetEnabled(false);
    EXPECT_FALSE(banner.graphics->activeSelf());
    EXPECT_FALSE(banner.CompleteAnimator->enabled());
    EXPECT_EQ(banner.CompleteAnimator->speed, 0);

    banner.SetEnabled(true);
    w.wait(2.0f);
    ASSERT_TRUE(banner.animEnded);
    banner.SetEnabled(false);
    // Read before another frame runs, so the rewind has to happen while hiding, not at the next
    // show.
    EXPECT_EQ(bannerTime(banner), 0);
    EXPECT_EQ(banner.CompleteAnimator->speed, 0);
    banner.SetEnabled(true);
    w.frame();
    EXPECT_FALSE(banner.animEnded);
    EXPECT_LT(bannerTime(banner), 0.1f);
}

TEST(Banners, PraiseFollowsTheLanguageAndAMissingKeyFallsBackToEnglish) {
    BoardOptions options;
    options.translations.erase("well_done");
    auto german = englishTable();
    german["great"] = "SUPER!";
    german["good_work"] = "GUT GEMACHT!";
    options.otherLanguages["_de"] = german;
    BoardWorld w(options);
    EXPECT_EQ(UIColumnComplete::messages[4], "WELL DONE!") << "missing from the table";

    // The board already exists when the language changes, so the shared messages must be refilled
    // without rebuilding the banners.
    LanguageManager::instance->SetLanguage("German");
    Random::script({0});
    w.play->ColumnComplete[2]->SetEnabled(true);
    EXPECT_EQ(w.play->ColumnComplete[2]->completedText->text, "SUPER!");
    EXPECT_EQ(UIColumnComplete::messages[1], "GUT GEMACHT!");
    Random::clearScript();
}

TEST(HelpPanel, ItsAnimationStartsFromTheBeginningAtEveryShowing) {
    BoardWorld w;
    GameObject& panel = GameObject::create("Help", w.board);
    Animator& animator = panel.addComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 2;
    animator.addState(UIHelpPanel::kAnimState, clip);
    UIHelpPanel& help = panel.addComponent<UIHelpPanel>();
    help.HelpAnimator = &animator;
    w.frame();
    EXPECT_EQ(help.HelpAnimState, Animator::StringToHash("Base Layer.SimpleHelpAnim"));

    // One second of the 2 s clip is about 0.5 in normalised time; the limit of 0.4 leaves room for
    // frame steps.
    w.wait(1.0f);
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f);
    panel.setActive(false);
    // No frame runs before the check, so the rewind must happen as the panel becomes active.
    panel.setActive(true);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST(Panels, BackdropsFollowTheirPanels) {
    BoardWorld w;
    w.load();
    w.play->UI_HintsBuyMore();
    EXPECT_TRUE(w.refill->gameObject().activeSelf());
    EXPECT_TRUE(w.refill->gradient->enabled());
    // Hidden through the panel's own setActive, because the gradient has an enabled flag of its
    // own that must change too.
    w.refill->setActive(false);
    EXPECT_FALSE(w.refill->gameObject().activeSelf());
    EXPECT_FALSE(w.refill->gradient->enabled());

    w.victory->initialize("Well", "Done");
    EXPECT_TRUE(w.victory->gameObject().activeSelf());
    EXPECT_TRUE(w.victory->gradient->enabled());
    EXPECT_EQ(w.victory->title->text, "Well");
    EXPECT_EQ(w.victory->description->text, "Done");

    w.hints->setActive(true);
    EXPECT_TRUE(w.hints->gradient->enabled());
    w.hints->setActive(false);
    EXPECT_FALSE(w.hints->gradient->enabled());
}

TEST(Panels, ColumnHeadersShowWhatTheyAreGiven) {
    BoardWorld w;
    UIColHeader& header = *w.play->headerList[0];
    header.SetHeaderText("Birds");
    header.SetHeaderColor(Color{0, 0, 1, 1});
    header.SetVisible(false);
    EXPECT_EQ(header.headerText->text, "Birds");
    EXPECT_EQ(header.headerText->color, (Color{0, 0, 1, 1}));
    EXPECT_FALSE(header.headerText->enabled());
}

TEST(Banners, ALevelLoadedAsTheBoardAppearsResetsItsBannersCleanly) {
    BoardWorld w;
    // While the board is inactive the new banners can be wired completely. The loop variable is a
    // reference, so each assignment replaces the entry in the board's list.
    w.board->setActive(false);
    for (Ref<UIColumnComplete>& banner : w.play->ColumnComplete) {
        GameObject& fresh = GameObject::create("Banner", w.board);
        GameObject& graphics = GameObject::create("graphics", &fresh);
        UIColumnComplete& replacement = fresh.addComponent<UIColumnComplete>();
        replacement.graphics = &graphics;
        replacement.completedText = &graphics.addComponent<Text>();
        Animator& animator = fresh.addComponent<Animator>();
        auto clip = std::make_shared<AnimationClip>();
        animator.addState(UIColumnComplete::kAnimState, clip);
        replacement.CompleteAnimator = &animator;
        banner = &replacement;
    }
    LogCapture log;
    // A level button shows the board and loads the level in the same frame.
    w.board->setActive(true);
    w.play->LoadLevel(true);
    EXPECT_FALSE(log.contains("no state")) << "the banners name their state before their first frame";
}
