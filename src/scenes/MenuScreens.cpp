// The main menu, the quit question and the language screen.
#include <array>

#include "audio/UIToggleSound.h"
#include "localization/LanguageIcon.h"
#include "localization/Languages.h"
#include "localization/TranstatedText.h"
#include "menus/ContinueButton.h"
#include "platform/system/Platform.h"
#include "platform/ui/Canvas.h"
#include "scenes/AtlasIcon.h"
#include "scenes/CloseOverlay.h"
#include "scenes/SoundIcons.h"
#include "scenes/SceneContext.h"
#include "scenes/Theme.h"
#include "shell/CanvasViewId.h"
#include "shell/GameControl.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "social/MoreApps.h"
#include "social/ShareButton.h"
#include "social/UIReview.h"

namespace scenes {

using namespace engine;

// The object is created without a parent because collectViews looks for CanvasViewId on root
// objects only; a screen nested under another would not reach the switcher. Without `opaque` no
// background is painted, so the screen beneath stays visible around the panel.
GameObject& screenRoot(const std::string& name, GameView view, bool opaque) {
    GameObject& root = GameObject::create(name);
    root.addComponent<Canvas>();
    root.addComponent<CanvasViewId>().gameView = view;
    if (opaque) paint(root, Theme::background());
    return root;
}

namespace {

// Switches the screen by its number, as the scene's buttons do.
void onClickSwitch(Button& b, ViewsControl& views, GameView view) {
    // The view is captured by value, since the listener runs long after this function has
    // returned.
    b.onClick.addListener(
        views, std::function<void(ViewsControl&)>([view](ViewsControl& v) { v.SwitchView(static_cast<int>(view)); }));
}

// A row of four picture tiles: the game's logo above its name.
void logo(GameObject& root) {
    static constexpr std::array<const char*, 4> pictures = {"apple", "bicycle", "cat", "sun"};
    const float tile = 170, gap = Theme::unit;
    // The row is exactly as wide as its tiles and the three gaps between them: tile 3 starts at 3
    // * (170 + gap) and ends at 680 + 3 * gap, the row's width. A fifth picture needs the 4 and
    // the 3 here changed too. Even tiles sit 14 units low and odd ones 14 high.
    GameObject& row = node(&root, "Logo", {0.5f, 1}, {0.5f, 1}, {0, -260}, {4 * tile + 3 * gap, tile});
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        GameObject& t = node(&row, std::string("Tile") + std::to_string(i), {0, 0.5f}, {0, 0.5f},
                             {static_cast<float>(i) * (tile + gap), i % 2 ? 14.f : -14.f}, {tile, tile});
        paint(t, Theme::card(), Theme::cardRadius);
        GameObject& pic = fill(&t, "Picture", 22);
        atlasPicture(pic, pictures[i]);
    }
    GameObject& title = node(&root, "Title", {0.5f, 1}, {0.5f, 1}, {0, -500}, {960, 180});
    label(title, "Kindred", Theme::title, Theme::paper(), TextAnchor::MiddleCenter, true);
}

// A round picture button with its caption under it.
Button& captionedIcon(GameObject& parent, const std::string& name, const std::string& sprite, const std::string& key,
                      float x) {
    // The slot only groups picture and caption. The button returned is its child, so whatever the
    // caller adds lands on the object that is pressed, not on the slot.
    GameObject& slot = node(&parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {220, 230});
    Button& b = iconButton(&slot, "Button", sprite, ButtonStyle::Secondary, {0.5f, 1}, {0, -70}, 140);
    GameObject& caption = node(&slot, "Caption", {0.5f, 0}, {0.5f, 0}, {0, 0}, {220, 60});
    translated(caption, key, Theme::small, Theme::muted());
    return b;
}

}  // namespace

// Reads the game controller, the switcher, the rate prompt and the notice from the context, so
// buildServices, buildNotice and buildRatePrompt must have run. It leaves the play button's label
// there for the language screen. Unlike the other screens built here, its root stays active, which
// makes it the one seen first.
void buildMainMenu(SceneContext& ctx) {
    GameObject& root = screenRoot("MainMenu", GameView::MainMenu, true);
    logo(root);

    // Continue shows only once the player has a level to go back to.
    GameObject& slot = node(&root, "ContinueSlot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 190}, {640, 140});
    // The script sits on the slot and is given the button as a separate object, so hiding the
    // button does not switch off the script that decides about it.
    ContinueButton& resume = slot.addComponent<ContinueButton>();
    Button& next = button(&slot, "Continue", "continue", ButtonStyle::Primary, {0.5f, 0.5f}, {0, 0}, {640, 140}, 48);
    GameObject& caption = *next.gameObject().findChild("Caption");
    // Lifts the caption's lower anchor to 36% of the button's height, 0.36 * 140 or about 50
    // units, to make room for the smaller second line at the bottom.
    caption.rect().anchorMin = {0, 0.36f};
    GameObject& where = node(&next.gameObject(), "Where", {0.5f, 0}, {0.5f, 0}, {0, 10}, {600, 50});
    resume.where = &label(where, "", Theme::small, textColor(ButtonStyle::Primary));
    resume.button = &next.gameObject();
    next.onClick.addListener(resume, &ContinueButton::OnClick);

    Button& play = button(&root, "Play", "play", ButtonStyle::Primary, {0.5f, 0.5f}, {0, 20}, {640, 160}, 72);
    onClickSwitch(play, *ctx.views, GameView::PackSelect);
    // Play is present on every run, while Continue may be hidden, so the canvas's main button is
    // one the player can see.
    root.getComponent<Canvas>()->mainButton = &play;
    ctx.playLabel = play.gameObject().findChild("Caption")->getComponent<TranstatedText>();

    Button& language =
        button(&root, "Language", "language", ButtonStyle::Secondary, {0.5f, 0.5f}, {0, -150}, {640, 120});
    language.onClick.addListener(*ctx.game, &GameControl::OpenLanguageSelect);

    GameObject& row = node(&root, "Extras", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {960, 230});
    // The four slots are 220 wide and 240 apart, which leaves 20 between neighbours. The outer
    // ones reach 360 + 110 = 470 from the middle, just inside the row's half width of 480.
    Button& sound = captionedIcon(row, "Sound", "speaker", "sound", -360);
    // The toggle's two pictures come from the atlas, before the toggle shows one.
    sound.gameObject().addComponent<SoundIcons>();
    Varnox::UI::UIToggleSound& toggle = sound.gameObject().addComponent<Varnox::UI::UIToggleSound>();
    // The picture is found by name, so this depends on iconButton calling its child "Icon".
    toggle.soundImage = sound.gameObject().findChild("Icon")->getComponent<Image>();
    sound.onClick.addListener(toggle, &Varnox::UI::UIToggleSound::Toggle);

    Button& rate = captionedIcon(row, "Rate", "star", "rate", -120);
    rate.onClick.addListener(*ctx.review, &UIReview::ShowRateWindow);
    Button& share = captionedIcon(row, "Share", "mobile phone", "share", 120);
    ShareButton& shareButton = share.gameObject().addComponent<ShareButton>();
    shareButton.notice = ctx.notice;
    share.onClick.addListener(shareButton, &ShareButton::OnClick);
    Button& more = captionedIcon(row, "MoreApps", "puzzle piece", "more_apps", 360);
    MoreApps& moreApps = more.gameObject().addComponent<MoreApps>();
    moreApps.notice = ctx.notice;
    more.onClick.addListener(moreApps, &MoreApps::OnClick);

    // Where the platform does not let the game quit, the function ends here without the button.
    // Anything the menu needs everywhere must be added above this line.
    if (!engine::platform::canQuit()) return;
    Button& quit = button(&root, "Quit", "quit", ButtonStyle::Flat, {0.5f, 0}, {0, 200}, {420, 110});
    // Quit only opens the question; leaving the game is wired to that screen's Yes button.
    onClickSwitch(quit, *ctx.views, GameView::AreYouSure);
}

// A full view of its own, not an overlay: it has an opaque background, and No returns by switching
// to the main menu rather than by hiding this root.
void buildQuitQuestion(SceneContext& ctx) {
    GameObject& root = screenRoot("QuitQuestion", GameView::AreYouSure, true);
    GameObject& panel = node(&root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 640});
    paint(panel, Theme::panel(), Theme::radius);
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 110});
    translated(title, "quit_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& text = node(&panel, "Text", {0.5f, 1}, {0.5f, 1}, {0, -180}, {780, 200});
    translated(text, "quit_text", Theme::body, Theme::muted());
    Button& yes = button(&panel, "Yes", "yes", ButtonStyle::Danger, {0.5f, 0}, {-200, 110}, {340, 130});
    yes.onClick.addListener(*ctx.game, &GameControl::ExitGame);
    Button& no = button(&panel, "No", "no", ButtonStyle::Primary, {0.5f, 0}, {200, 110}, {340, 130});
    onClickSwitch(no, *ctx.views, GameView::MainMenu);
    // No is passed in both places, so the keyboard is given the answer that keeps the game
    // running.
    holdKeyboard(root, no, &no);
    root.setActive(false);
}

// Must follow buildMainMenu, which sets the play label handed to each language button below. The
// root is not opaque, so the screen it was opened from shows around the panel.
void buildLanguageScreen(SceneContext& ctx) {
    GameObject& root = screenRoot("LanguageSelect", GameView::LanguageSelect, false);
    GameObject& panel = overlayPanel(root, {900, 1400});
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -50}, {820, 110});
    TranstatedText& titleText =
        translated(title, "language_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);

    // Each language's own name, the same in every language.
    static constexpr std::array<std::pair<Languages, const char*>, 6> names = {{
        {Languages::English, "English"},
        {Languages::German, "Deutsch"},
        {Languages::French, "Français"},
        {Languages::Italian, "Italiano"},
        {Languages::Spanish, "Español"},
        {Languages::Portuguese, "Português"},
    }};
    // Six rows of 150 make the list 900 high. Row i is centred at -75 - 150 * i, so the first lies
    // at -75 and the last at -825; with buttons 110 high, 40 units stay free between them. Another
    // language needs a larger array and a larger factor here, and the panel must still have room
    // above Ok.
    GameObject& list = node(&panel, "Languages", {0.5f, 1}, {0.5f, 1}, {0, -200}, {560, 6 * 150.f});
    std::vector<LanguageIcon*> icons;
    std::vector<Ref<GameObject>> all;
    for (std::size_t i = 0; i < names.size(); ++i) {
        GameObject& b = node(&list, names[i].second, {0.5f, 1}, {0.5f, 0.5f}, {0, -75 - 150.f * i}, {480, 110});
        Image& bg = paint(b, Theme::secondary(), 55);
        Button& button = b.addComponent<Button>();
        button.targetGraphic = &bg;
        GameObject& caption = fill(&b, "Caption", 8);
        label(caption, names[i].second, Theme::button - 8, Theme::paper(), TextAnchor::MiddleCenter, true);
        LanguageIcon& icon = b.addComponent<LanguageIcon>();
        icon._thisLanguage = names[i].first;
        button.onClick.addListener(icon, &LanguageIcon::SelectThisLanguage);
        icons.push_back(&icon);
        all.emplace_back(&b);
    }
    Button& ok = button(&panel, "Ok", "ok", ButtonStyle::Primary, {0.5f, 0}, {0, 100}, {400, 130});
    // CloseOverlay goes on the root because it hides the object it sits on; on the button it would
    // hide only the button. Ok applies no choice, since each language button already does so when
    // clicked.
    ok.onClick.addListener(root.addComponent<CloseOverlay>(), &CloseOverlay::Close);
    holdKeyboard(root, ok, &ok);
    ctx.languageTitle = &titleText;
    ctx.languageOk = ok.gameObject().findChild("Caption")->getComponent<TranstatedText>();
    // A second pass is needed because each icon receives the complete list of buttons, its own
    // included, and that list is full only after the loop above. The labels are handed over as
    // well, so that the icon can reach the texts outside its own button.
    for (LanguageIcon* icon : icons) {
        icon->_allLanguages = all;
        icon->_playButton = ctx.playLabel;
        icon->_languageTitle = ctx.languageTitle;
        icon->_languageOk = ctx.languageOk;
    }
    // Hidden last, once everything is wired; the main menu's Language button leads here through
    // the game controller.
    root.setActive(false);
}

}  // namespace scenes
