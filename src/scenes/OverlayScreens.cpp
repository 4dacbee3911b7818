// The screens shown over others: the pause screen, the rate prompt and the
// loading screen.
#include "scenes/AnimatedLoadingScript.h"
#include "localization/TranstatedText.h"
#include "play/PlayControl.h"
#include "platform/ui/Canvas.h"
#include "scenes/CloseOverlay.h"
#include "scenes/SceneContext.h"
#include "scenes/Theme.h"
#include "shell/GameView.h"
#include "social/UINotice.h"
#include "social/UIReview.h"

namespace scenes {

using namespace engine;

// Needs the play controller in the context. The root is left unpainted, so the board remains
// visible around the panel.
void buildPauseScreen(SceneContext& ctx) {
    GameObject& root = screenRoot("Pause", GameView::Pause, false);
    GameObject& panel = overlayPanel(root, {820, 700});
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -60}, {740, 110});
    translated(title, "pause_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    Button& resume = button(&panel, "Continue", "continue", ButtonStyle::Primary, {0.5f, 0.5f}, {0, 20}, {560, 140});
    // Continue just hides the root and makes no view switch, so the screen beneath does not have
    // to be brought back.
    resume.onClick.addListener(root.addComponent<CloseOverlay>(), &CloseOverlay::Close);
    Button& levels = button(&panel, "Levels", "levels", ButtonStyle::Secondary, {0.5f, 0}, {0, 130}, {560, 120});
    // This listener does not hide the overlay itself; the whole move to the level screen is left
    // to the play controller.
    levels.onClick.addListener(*ctx.play, &PlayControl::BackToLevelSelect);
    holdKeyboard(root, resume, &resume);
    root.setActive(false);
}

// The notice's canvas is shown only while a notice stands: an empty canvas on
// top would take the keyboard's focus ring from the screen beneath.
void buildNotice(SceneContext& ctx) {
    // Carries no CanvasViewId, so collectViews passes it over and the switcher does not treat it
    // as a screen.
    GameObject& root = GameObject::create("Notice");
    root.addComponent<Canvas>();
    // The control lives on an object of its own, outside the canvas it is given as `box`, so it
    // stays active while that canvas is hidden.
    UINotice& notice = GameObject::create("NoticeControl").addComponent<UINotice>();
    GameObject& box = node(&root, "Box", {0.5f, 0}, {0.5f, 0}, {0, 520}, {860, 150});
    // The box takes no pointer hits, so a tap on it can still reach the buttons of the screen
    // below.
    paint(box, Theme::ink(), 75).raycastTarget = false;
    GameObject& line = fill(&box, "Text", 24);
    notice.text = &label(line, "", Theme::body, Theme::paper(), TextAnchor::MiddleCenter, true);
    notice.box = &root;
    root.setActive(false);
    ctx.notice = &notice;
    ctx.noticeScreen = &root;
}

// Runs after buildNotice, whose notice it passes on, and before buildMainMenu, whose Rate button
// binds to the review stored here. Like the notice, it has no view of its own.
void buildRatePrompt(SceneContext& ctx) {
    GameObject& root = GameObject::create("RatePrompt");
    root.addComponent<Canvas>();
    GameObject& panel = overlayPanel(root, {880, 720});
    // Centred on the panel's top edge, the star rises 90 units above it and hangs 90 below. The
    // title starts at 110, which leaves 20 units between them.
    GameObject& star = node(&panel, "Star", {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {180, 180});
    atlasPicture(star, "star");
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -110}, {800, 100});
    translated(title, "rate_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& text = node(&panel, "Text", {0.5f, 1}, {0.5f, 1}, {0, -230}, {780, 220});
    translated(text, "rate_text", Theme::body, Theme::muted());
    UIReview& review = root.addComponent<UIReview>();
    review.notice = ctx.notice;
    Button& yes = button(&panel, "Yes", "rate", ButtonStyle::Primary, {0.5f, 0}, {200, 110}, {340, 130});
    yes.onClick.addListener(review, &UIReview::Yes);
    Button& later = button(&panel, "Later", "later", ButtonStyle::Secondary, {0.5f, 0}, {-200, 110}, {340, 130});
    later.onClick.addListener(review, &UIReview::No);
    // Two different buttons are passed here, unlike on the pause and quit screens, where one
    // button fills both places.
    holdKeyboard(root, yes, &later);
    ctx.review = &review;
    root.setActive(false);
}

// Belongs to no view either. The root is stored in the context so that the scene can draw it above
// the menu screens and hand it to the preloader.
void buildLoadingScreen(SceneContext& ctx) {
    GameObject& root = GameObject::create("LoadingScreen");
    root.addComponent<Canvas>();
    paint(root, Theme::background());
    GameObject& text = node(&root, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 140});
    Text& t = label(text, "LOADING", Theme::heading, Theme::paper(), TextAnchor::MiddleLeft, true);
    AnimatedLoadingScript& dots = text.addComponent<AnimatedLoadingScript>();
    dots.loadingText = &t;
    text.rect().anchoredPosition = {90, 0};  // left-aligned, so the word stays put while dots come and go
    root.setActive(false);
    ctx.loadingScreen = &root;
}

}  // namespace scenes
