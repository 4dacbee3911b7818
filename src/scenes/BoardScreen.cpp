// The board: sixteen cards in four columns with a header above and a praise
// banner over each, the top bar, the hint, refill, reload and next-level
// controls, and the hint, refill, victory and help panels.
#include "localization/TranstatedText.h"
#include "play/BoardKeyboard.h"
#include "play/FirstRunGuide.h"
#include "play/PlayControl.h"
#include "shell/GameControl.h"
#include "platform/anim/Animator.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Canvas.h"
#include "scenes/BoardLayout.h"
#include "scenes/CloseOverlay.h"
#include "scenes/OpenOverlay.h"
#include "scenes/SceneContext.h"
#include "scenes/Theme.h"
#include "shell/GameView.h"
#include "shell/ViewsControl.h"
#include "shell/UIPlayButtonBack.h"
#include "social/UIHintsShare.h"
#include "widgets/CardPrefab.h"
#include "widgets/UICard.h"
#include "widgets/UIColHeader.h"
#include "widgets/UIColumnComplete.h"
#include "widgets/UIHelpPanel.h"
#include "widgets/UIHintsBuyMore.h"
#include "widgets/UIHintsMenu.h"
#include "widgets/UIVictory.h"

namespace scenes {

using namespace engine;
using namespace board;

namespace {

// T is deduced from the target and from the method pointer, so both must name the same class: a
// method the target merely inherits gives two answers and does not compile. It fits methods
// without arguments; an event that carries a value, such as the share row's amount, is connected
// directly instead.
template <class T>
void bind(Button& b, T& target, void (T::*method)()) {
    b.onClick.addListener(target, method);
}

// A panel over the board with its own dimmed backdrop; hidden at start.
GameObject& boardPanel(GameObject& board, const std::string& name, Vec2 size, Image*& backdrop) {
    // The root fills the board and holds both the backdrop and the panel. Callers get the panel
    // back, reach the root through its parent, put their component there, and hide the root when
    // they have filled it, so one flag shows or hides panel and backdrop together.
    GameObject& root = fill(&board, name);
    GameObject& panel = overlayPanel(root, size);
    // The child is found by name, so overlayPanel has to run first: the root is empty until then.
    // The result is used without a null check, which ties this line to the name "Backdrop".
    backdrop = root.findChild("Backdrop")->getComponent<Image>();
    return panel;
}

Button& closeButton(GameObject& panel, GameObject& toClose, const std::string& key = "close") {
    Button& b = button(&panel, "Close", key, ButtonStyle::Secondary, {0.5f, 0}, {0, 90}, {380, 120});
    // The CloseOverlay goes on the object to be closed, not on the button, so the same helper
    // serves whatever root it is handed.
    bind(b, toClose.addComponent<CloseOverlay>(), &CloseOverlay::Close);
    return b;
}

// Fills play's card and header lists by appending, so the loop order is part of the contract:
// columns left to right, and within a column cards top to bottom.
void buildColumns(GameObject& board, PlayControl& play) {
    for (int c = 0; c < kColumns; ++c) {
        // Anchored to the canvas's lower left corner with the pivot at the top middle, so the
        // column hangs down from kBoardTop and the BoardLayout figures can be used unchanged.
        GameObject& column = node(&board, "Column" + std::to_string(c), {0, 0}, {0.5f, 1}, {columnCentre(c), kBoardTop},
                                  {kCard, kColumnHeight});
        GridLayoutGroup& grid = column.addComponent<GridLayoutGroup>();
        // Cell and spacing repeat the step of cardCentre: each card starts 232 + 22 = 254 below
        // the one above. Changing one without the other would move the cards away from where
        // pointer input expects them.
        grid.cellSize = {kCard, kCard};
        grid.spacing = {0, kGap};
        grid.constraintCount = 1;
        for (int r = 0; r < kRows; ++r) {
            CardStyle style;
            style.size = {kCard, kCard};
            // The card's name is its board position, so the second card of the third column is 2 *
            // 4 + 1 = 9. Cards are appended in the same order, which keeps list order equal to the
            // column-after-column numbering that Level uses for its board.
            UICard& card = MakeCard(column, std::to_string(c * kRows + r), style);
            card.dragHost = &play;
            play.cardsList.emplace_back(&card);
        }
        GameObject& header = node(&board, "Header" + std::to_string(c), {0, 0}, {0.5f, 0},
                                  {columnCentre(c), kBoardTop + 22}, {kHeaderWidth, 96});
        Text& headerText = label(header, "", Theme::small + 2, Theme::paper(), TextAnchor::MiddleCenter, true);
        UIColHeader& h = header.addComponent<UIColHeader>();
        h.headerText = &headerText;
        play.headerList.emplace_back(&h);
    }
}

// The banners come after the columns so that they draw over the cards.
void buildBanners(GameObject& board, PlayControl& play) {
    // Half a column below the top edge: 4 * 232 + 3 * 22 = 994, so the banners are centred at 1560
    // - 497 = 1063.
    const float middle = kBoardTop - kColumnHeight / 2;
    for (int c = 0; c < kColumns; ++c) {
        // At 232 + 16 = 248 wide, a banner reaches 8 past its cards on either side. Column centres
        // are 254 apart, so two neighbouring banners still have 6 between them when both show.
        GameObject& banner = node(&board, "Banner" + std::to_string(c), {0, 0}, {0.5f, 0.5f}, {columnCentre(c), middle},
                                  {kCard + 16, 130});
        GameObject& graphics = fill(&banner, "Graphics");
        // The banner's background lies over the cards and must not catch the pointer, or the cards
        // beneath it could not be dragged while it shows.
        paint(graphics, Theme::success(), 30).raycastTarget = false;
        GameObject& words = fill(&graphics, "Text", 12);
        Text& t = label(words, "", Theme::body, Theme::paper(), TextAnchor::MiddleCenter, true);
        Animator& anim = graphics.addComponent<Animator>();
        anim.addClipState("Base Layer", "ColumnComplete");
        UIColumnComplete& cc = banner.addComponent<UIColumnComplete>();
        cc.graphics = &graphics;
        cc.completedText = &t;
        cc.CompleteAnimator = &anim;
        // Only the graphics are hidden; the banner itself, which carries the UIColumnComplete,
        // stays active. The animator sits on the graphics, so it is switched off along with them.
        graphics.setActive(false);
        play.ColumnComplete.emplace_back(&cc);
    }
}

void buildTopBar(GameObject& board, SceneContext& ctx) {
    PlayControl& play = *ctx.play;
    GameObject& bar = node(&board, "TopBar", {0.5f, 1}, {0.5f, 1}, {0, -40}, {1080, 150});
    Button& back = iconButton(&bar, "Back", "pause button", ButtonStyle::Secondary, {0, 0.5f}, {110, 0}, 120);
    UIPlayButtonBack& backTo = back.gameObject().addComponent<UIPlayButtonBack>();
    backTo.viewsControl = ctx.views;
    bind(back, backTo, &UIPlayButtonBack::onClick);

    // "Level 12" in one label, so that it stands centred whatever the word's length.
    GameObject& title = node(&bar, "LevelTitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 120});
    play.levelText = &label(title, "", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);

    Button& help = iconButton(&bar, "Help", "question mark", ButtonStyle::Secondary, {1, 0.5f}, {-110, 0}, 120);
    // buildBoardScreen finds the button under this name and connects it there, because the panel
    // it opens is built later than this bar.
    help.gameObject().setName("HelpButton");
    (void)help;
}

void buildBottomBar(GameObject& board, SceneContext& ctx) {
    PlayControl& play = *ctx.play;
    GameObject& bar = node(&board, "BottomBar", {0.5f, 0}, {0.5f, 0}, {0, 60}, {1080, 420});

    Button& hint = iconButton(&bar, "Hint", "light bulb", ButtonStyle::Primary, {0.5f, 1}, {-330, -110}, 170);
    bind(hint, play, &PlayControl::UI_HintsActivate);
    // Centred on the button's upper right corner, then moved 20 inwards both ways. The radius of
    // 43 is half of 86, which makes the badge round, and taps on it pass through to the hint
    // button.
    GameObject& badge = node(&hint.gameObject(), "Count", {1, 1}, {0.5f, 0.5f}, {-20, -20}, {86, 86});
    paint(badge, Theme::danger(), 43).raycastTarget = false;
    play.hintsRemaining = &label(badge, "0", Theme::small, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& hintCaption = node(&bar, "HintCaption", {0.5f, 1}, {0.5f, 1}, {-330, -210}, {260, 56});
    translated(hintCaption, "hints", Theme::small, Theme::muted());

    Button& refill = iconButton(&bar, "Refill", "sparkles", ButtonStyle::Secondary, {0.5f, 1}, {-110, -110}, 130);
    bind(refill, play, &PlayControl::UI_HintsBuyMore);

    Button& reload = iconButton(&bar, "Reload", "repeat arrows", ButtonStyle::Secondary, {0.5f, 1}, {110, -110}, 130);
    bind(reload, play, &PlayControl::UI_AskReload);
    GameObject& reloadCaption = node(&bar, "ReloadCaption", {0.5f, 1}, {0.5f, 1}, {110, -210}, {260, 56});
    translated(reloadCaption, "reload", Theme::small, Theme::muted());

    Button& next = button(&bar, "SideNextLevel", "next_level", ButtonStyle::Primary, {0.5f, 1}, {340, -110}, {300, 130},
                          Theme::body);
    bind(next, play, &PlayControl::UI_LoadNextLevel);
    play.btnSideNextLevel = &next;
    // Hidden until play, which was just given the pointer, shows it.
    next.gameObject().setActive(false);
}

void buildHintPanels(GameObject& board, SceneContext& ctx) {
    PlayControl& play = *ctx.play;
    // One variable serves both panels, and each boardPanel call overwrites it. Each menu therefore
    // has to take its gradient before the next panel is made.
    Image* backdrop = nullptr;
    GameObject& panel = boardPanel(board, "HintPanel", {900, 860}, backdrop);
    GameObject& root = *panel.parent();
    UIHintsMenu& hints = root.addComponent<UIHintsMenu>();
    hints.gradient = backdrop;
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -40}, {820, 100});
    translated(title, "hint_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& pair = node(&panel, "Pair", {0.5f, 1}, {0.5f, 1}, {0, -170}, {560, 260});
    CardStyle style;
    style.size = {260, 260};
    // These cards only show the pair: they cannot be dragged, get no drag host and stay out of
    // play's card list, which must hold nothing but board positions.
    style.draggable = false;
    UICard& a = MakeCard(pair, "Hint1", style);
    // Anchored to the left edge of the pair and moved in by 130, half a card; the second card
    // mirrors this on the right. With centred pivots, 560 - 2 * 260 leaves 40 between them.
    a.gameObject().rect().anchorMin = a.gameObject().rect().anchorMax = {0, 0.5f};
    a.gameObject().rect().anchoredPosition = {130, 0};
    UICard& b = MakeCard(pair, "Hint2", style);
    b.gameObject().rect().anchorMin = b.gameObject().rect().anchorMax = {1, 0.5f};
    b.gameObject().rect().anchoredPosition = {-130, 0};
    hints.hint1 = &a;
    hints.hint2 = &b;
    GameObject& message = node(&panel, "Message", {0.5f, 1}, {0.5f, 1}, {0, -460}, {820, 170});
    hints.message = &label(message, "", Theme::body - 4, Theme::muted());
    Button& closeHints = closeButton(panel, root);
    holdKeyboard(root, closeHints, &closeHints);
    root.setActive(false);
    play.hintsMenu = &hints;

    GameObject& refillPanel = boardPanel(board, "RefillPanel", {900, 1120}, backdrop);
    GameObject& refillRoot = *refillPanel.parent();
    UIHintsBuyMore& buyMore = refillRoot.addComponent<UIHintsBuyMore>();
    buyMore.gradient = backdrop;
    GameObject& rTitle = node(&refillPanel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -40}, {820, 100});
    translated(rTitle, "refill_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& rText = node(&refillPanel, "Text", {0.5f, 1}, {0.5f, 1}, {0, -150}, {800, 130});
    translated(rText, "refill_text", Theme::body - 4, Theme::muted());
    Button& ten =
        button(&refillPanel, "Plus10", "refill_10", ButtonStyle::Primary, {0.5f, 1}, {-200, -380}, {340, 150});
    bind(ten, play, &PlayControl::UI_HintsBuy10MoreButton);
    Button& thirty =
        button(&refillPanel, "Plus30", "refill_30", ButtonStyle::Primary, {0.5f, 1}, {200, -380}, {340, 150});
    bind(thirty, play, &PlayControl::UI_HintsBuy30MoreButton);

    // Sharing earns hints too; the row moves out of view on a day the player shared.
    GameObject& shareClip = node(&refillPanel, "ShareArea", {0.5f, 1}, {0.5f, 1}, {0, -520}, {820, 380});
    // The row is a child of the fixed area and carries the UIHintsShare itself, so it can move
    // while the area keeps its place in the panel.
    GameObject& share = node(&shareClip, "Share", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 360});
    paint(share, {1, 1, 1, 0.06f}, Theme::radius);
    GameObject& sTitle = node(&share, "Title", {0.5f, 1}, {0.5f, 1}, {0, -20}, {760, 70});
    translated(sTitle, "share_title", Theme::body, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& sText = node(&share, "Text", {0.5f, 1}, {0.5f, 1}, {0, -96}, {760, 130});
    translated(sText, "share_text", Theme::small, Theme::muted());
    Button& shareButton =
        button(&share, "ShareButton", "share", ButtonStyle::Secondary, {0.5f, 0}, {0, 70}, {320, 96}, Theme::small);
    UIHintsShare& row = share.addComponent<UIHintsShare>();
    // Read while the screen is being built, so ctx.game must be set by then and its player data
    // should already be in place: the row is not told of a later change.
    row.progress = ctx.game->playerData;
    row.notice = ctx.notice;
    bind(shareButton, row, &UIHintsShare::shareOnFacebook);
    // A share earns the row's hints, shown and saved like a refill.
    row.onShared.addListener(play, std::function<void(PlayControl&, int)>(
                                       [](PlayControl& p, int amount) { p.UI_HintsBuyMoreHints(amount); }));
    Button& closeRefill = closeButton(refillPanel, refillRoot);
    holdKeyboard(refillRoot, closeRefill, &closeRefill);
    refillRoot.setActive(false);
    play.hintsBuyMore = &buyMore;
}

// The first board's guide: a box in the bottom bar's place (the board keeps
// its drags) and the hand that carries a card, above the cards.
void buildGuide(GameObject& board, PlayControl& play, GameObject& from, GameObject& to) {
    // Anchored at the lower left corner with a centred pivot, so a position from cardCentre puts
    // the middle of the hand on the middle of that card.
    GameObject& hand = node(&board, "GuideHand", {0, 0}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    atlasPicture(hand, "pointing hand");
    hand.setActive(false);
    GameObject& box = node(&board, "Guide", {0.5f, 0}, {0.5f, 0}, {0, 50}, {1000, 420});
    paint(box, Theme::panel(), Theme::radius);
    GameObject& text = node(&box, "Text", {0.5f, 1}, {0.5f, 1}, {0, -24}, {920, 230});
    TranstatedText& line = translated(text, "guide_text", Theme::body, Theme::paper());
    Button& end = button(&box, "End", "guide_skip", ButtonStyle::Secondary, {0.5f, 0}, {0, 90}, {400, 120});
    // The guide sits on the board and not on its box, which starts hidden, so hiding the box does
    // not deactivate the guide that has to hear of loaded levels.
    FirstRunGuide& guide = board.addComponent<FirstRunGuide>();
    guide.play = &play;
    guide.box = &box;
    guide.line = &line;
    // The translated caption is handed over, not the button, so the guide can change the wording
    // while the button keeps its one listener.
    guide.buttonCaption = end.gameObject().findChild("Caption")->getComponent<TranstatedText>();
    guide.hand = &hand;
    guide.fromMarker = &from;
    guide.toMarker = &to;
    // Found by name, so buildBottomBar must have run before this function. The box takes the bar's
    // place at the foot of the screen, which is why the guide needs to know it.
    guide.bottomBar = board.findChild("BottomBar");
    bind(end, guide, &FirstRunGuide::End);
    play.onLevelLoaded.addListener(guide, &FirstRunGuide::OnLevelLoaded);
    box.setActive(false);
}

// Restarting throws the player's swaps away: it asks first.
void buildRestartQuestion(GameObject& board, PlayControl& play) {
    Image* backdrop = nullptr;
    GameObject& panel = boardPanel(board, "RestartQuestion", {880, 600}, backdrop);
    GameObject& root = *panel.parent();
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 110});
    translated(title, "restart_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);
    GameObject& text = node(&panel, "Text", {0.5f, 1}, {0.5f, 1}, {0, -170}, {780, 170});
    translated(text, "restart_text", Theme::body, Theme::muted());
    Button& yes = button(&panel, "Yes", "yes", ButtonStyle::Danger, {0.5f, 0}, {-200, 110}, {340, 130});
    // Unlike "no", this button gets no CloseOverlay here. Hiding the question after a yes is left
    // to play, which receives the root below.
    bind(yes, play, &PlayControl::UI_ConfirmReload);
    // Refusing is the same as closing, so the shared close button serves with another caption. It
    // is then moved beside "yes": with centres at -200 and 200 and widths of 340, each button ends
    // 30 from the middle, leaving 60 between them.
    Button& no = closeButton(panel, root, "no");
    no.gameObject().rect().anchoredPosition = {200, 110};
    no.gameObject().rect().sizeDelta = {340, 130};
    holdKeyboard(root, no, &no);
    root.setActive(false);
    play.restartQuestion = &root;
}

void buildVictoryPanel(GameObject& board, PlayControl& play) {
    Image* backdrop = nullptr;
    GameObject& panel = boardPanel(board, "VictoryPanel", {900, 900}, backdrop);
    GameObject& root = *panel.parent();
    // The centre of the trophy lies on the panel's top edge, so 110 of its height stands above the
    // panel and 110 inside. The title starts at 130 and clears it by 20.
    GameObject& trophy = node(&panel, "Trophy", {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    atlasPicture(trophy, "trophy");
    UIVictory& victory = root.addComponent<UIVictory>();
    victory.gradient = backdrop;
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -130}, {820, 120});
    victory.title = &label(title, "", Theme::heading, Theme::primary(), TextAnchor::MiddleCenter, true);
    GameObject& body = node(&panel, "Body", {0.5f, 1}, {0.5f, 1}, {0, -270}, {800, 240});
    victory.description = &label(body, "", Theme::body, Theme::paper());
    Button& next = button(&panel, "NextLevel", "next_level", ButtonStyle::Primary, {0.5f, 0}, {0, 250}, {560, 140});
    // Both buttons call the victory component first, and play listens to that component's own
    // events further down. The panel can thus act on a click itself before the game moves on.
    bind(next, victory, &UIVictory::nextLevel);
    victory.NextLevelButton = &next.gameObject();
    victory.nextLevelCaption = next.gameObject().findChild("Caption")->getComponent<TranstatedText>();
    Button& back = button(&panel, "Back", "levels", ButtonStyle::Secondary, {0.5f, 0}, {0, 90}, {560, 120});
    bind(back, victory, &UIVictory::goBack);
    victory.onNextLevel.addListener(play, &PlayControl::UI_LoadNextLevel);
    victory.onGoBack.addListener(play, &PlayControl::UI_GoBack);
    // The other panels pass their close button twice; here the two arguments differ, next first
    // and back last.
    holdKeyboard(root, next, &back);
    root.setActive(false);
    play.victoryMenu = &victory;
}

// Needs no PlayControl: the panel is opened by an OpenOverlay and closed by its own button.
void buildHelpPanel(GameObject& board) {
    Image* backdrop = nullptr;
    GameObject& panel = boardPanel(board, "HelpPanel", {980, 1820}, backdrop);
    GameObject& root = *panel.parent();
    GameObject& title = node(&panel, "Title", {0.5f, 1}, {0.5f, 1}, {0, -30}, {840, 100});
    translated(title, "help_title", Theme::heading, Theme::paper(), TextAnchor::MiddleCenter, true);

    // The demonstration: a card carried by a hand from one place to another.
    GameObject& demo = node(&panel, "Demo", {0.5f, 1}, {0.5f, 1}, {0, -130}, {800, 240});
    for (int i = 0; i < 2; ++i) {
        GameObject& slot = node(&demo, "Slot" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {i == 0 ? -160.f : 160.f, 0}, {200, 200});
        paint(slot, {1, 1, 1, 0.08f}, 28);
    }
    // Starts exactly over the first slot, at -160. The second slot is at 160, so a full carry is a
    // shift of 320.
    GameObject& moving = node(&demo, "Moving", {0.5f, 0.5f}, {0.5f, 0.5f}, {-160, 0}, {200, 200});
    GameObject& card = node(&moving, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // Takes the face colour from a default CardStyle, so the demonstration card follows the
    // board's cards if that default changes.
    paint(card, CardStyle{}.faceColor, 28);
    GameObject& picture = fill(&card, "Picture", 30);
    atlasPicture(picture, "apple");
    GameObject& hand = node(&moving, "Hand", {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -70}, {130, 130});
    atlasPicture(hand, "pointing hand");
    // The animator sits on the parent of card and hand, so moving this one node carries both and
    // the hand keeps its grip.
    Animator& anim = moving.addComponent<Animator>();
    anim.addClipState("Base Layer", "SimpleHelpAnim");
    UIHelpPanel& help = root.addComponent<UIHelpPanel>();
    help.HelpAnimator = &anim;

    // The text runs from 390 to 1420 below the panel's top and the keyboard help starts at 1430. A
    // longer text has to make room by moving that block too.
    GameObject& text = node(&panel, "Text", {0.5f, 1}, {0.5f, 1}, {0, -390}, {900, 1030});
    translated(text, "help_text", Theme::small + 4, Theme::paper(), TextAnchor::UpperLeft);
    GameObject& keys = node(&panel, "Keyboard", {0.5f, 1}, {0.5f, 1}, {0, -1430}, {900, 200});
    translated(keys, "keyboard_help", Theme::smallest + 4, Theme::muted(), TextAnchor::UpperCenter);
    Button& ok = closeButton(panel, root, "ok");
    holdKeyboard(root, ok, &ok);
    root.setActive(false);
}

}  // namespace

// Creation order decides both what covers what and which lookups succeed: markers come first, then
// cards, banners, the drag layer, bars and guide, and last the panels. ctx.play and ctx.game are
// dereferenced and must be set before the call.
void buildBoardScreen(SceneContext& ctx) {
    PlayControl& play = *ctx.play;
    GameObject& root = screenRoot("Board", GameView::PlayGame, true);
    // The keyboard's markers draw behind the cards, so that they show as a
    // halo around the card under the cursor and the card held.
    GameObject& held = node(&root, "KeyboardHeld", {0, 0}, {0.5f, 0.5f}, {0, 0}, {kCard + 40, kCard + 40});
    // Not the gold of a locked card's frame: the held card wears its own colour.
    paint(held, Theme::picked(), 44).raycastTarget = false;
    // Made after the held marker, so it draws over it. It reaches 12 past the card and the held
    // marker 20, so when both are on one card a ring 8 wide of the held colour stays visible. Both
    // fit into the 22 gap between cards.
    GameObject& cursor = node(&root, "KeyboardCursor", {0, 0}, {0.5f, 0.5f}, {0, 0}, {kCard + 24, kCard + 24});
    paint(cursor, {1, 1, 1, 0.85f}, 38).raycastTarget = false;
    held.setActive(false);
    cursor.setActive(false);
    // The guide's rings, behind the cards like the keyboard's.
    GameObject& guideFrom = node(&root, "GuideFrom", {0, 0}, {0.5f, 0.5f}, {0, 0}, {kCard + 36, kCard + 36});
    paint(guideFrom, Theme::picked(), 44).raycastTarget = false;
    // Each guide ring reaches 18 past its card, so two rings on cards one above the other overlap
    // in the 22 gap, and there this one, made later, lies on top.
    GameObject& guideTo = node(&root, "GuideTo", {0, 0}, {0.5f, 0.5f}, {0, 0}, {kCard + 36, kCard + 36});
    paint(guideTo, Theme::success(), 44).raycastTarget = false;
    guideFrom.setActive(false);
    guideTo.setActive(false);
    BoardKeyboard& keys = root.addComponent<BoardKeyboard>();
    keys.playControl = &play;
    keys.cursor = &cursor;
    keys.held = &held;
    // The canvas's own arrow navigation is off on this screen, so that it does not compete with
    // BoardKeyboard for the arrow keys.
    root.getComponent<Canvas>()->arrowNavigation = false;
    ctx.game->onBack.addListener(keys, &BoardKeyboard::OnBack);
    play.onLevelLoaded.addListener(keys, &BoardKeyboard::OnLevelLoaded);
    // Picking up a card and solving the level share one handler: in both cases the board is taken
    // away from the keyboard.
    play.onCardPickedUp.addListener(keys, &BoardKeyboard::OnBoardTaken);
    play.onLevelSolved.addListener(keys, &BoardKeyboard::OnBoardTaken);
    ctx.game->onBack.addListener(play, &PlayControl::OnBack);
    buildColumns(root, play);
    buildBanners(root, play);
    // Above the grid: the card being dragged floats here.
    GameObject& dragLayer = fill(&root, "DragLayer");
    // Lies after the columns and banners, so a dragged card floats over them, but before the bars
    // and panels, which still cover it.
    play.cloneParent = &dragLayer;
    buildTopBar(root, ctx);
    buildBottomBar(root, ctx);
    buildHintPanels(root, ctx);
    // Has to follow the bottom bar, which it looks up, and the columns, so that the hand passes
    // over the cards. The two rings come in as arguments because they had to be made before the
    // cards.
    buildGuide(root, play, guideFrom, guideTo);
    buildVictoryPanel(root, play);
    buildRestartQuestion(root, play);
    buildHelpPanel(root);
    // The help button opens the help panel.
    GameObject& helpButton = *root.findChild("HelpButton");
    OpenOverlay& open = helpButton.addComponent<OpenOverlay>();
    // The target is the outer root, which carries this name, so opening shows the backdrop as
    // well. It is already inactive at this point, so the lookup must reach hidden children.
    open.target = root.findChild("HelpPanel");
    bind(*helpButton.getComponent<Button>(), open, &OpenOverlay::Open);
    // Comes last, once every lookup and listener is in place; the whole screen stays hidden until
    // it is shown as the PlayGame view.
    root.setActive(false);
}

}  // namespace scenes
