/*
 * Runs the board from deal to win. Loading a level puts its cards and headers on the widgets and
 * ends in UpdateViewModel, which derives locks, frames and banners from the level. Every frame
 * PlayFunctions lets CardDragSwap act on the drag; a swap leads back to UpdateViewModel, which
 * starts the victory once the level is solved. The win is recorded at once and its panel follows
 * after a pause. Each deal raises boardLoads_, so work left waiting can tell that its board is
 * gone.
 */
#include "play/PlayControl.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <regex>
#include <stdexcept>

#include "images/AsyncPreloaderHackfix.h"
#include "images/ImageManager.h"
#include "levels/LevelsLoader.h"
#include "localization/LanguageManager.h"
#include "localization/TranstatedText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Text.h"
#include "play/BoardHints.h"
#include "play/BoardNavigation.h"
#include "data/PlayerData.h"
#include "play/PlayRules.h"
#include "social/UIReview.h"
#include "puzzle/Level.h"
#include "shell/GameControl.h"
#include "shell/ViewsControl.h"
#include "widgets/UICard.h"
#include "widgets/UIColHeader.h"
#include "widgets/UIColumnComplete.h"
#include "widgets/UIHintsBuyMore.h"
#include "widgets/UIHintsMenu.h"
#include "widgets/UIVictory.h"

using engine::Log;
using engine::Ref;
using engine::Routine;

engine::Ref<PlayControl> PlayControl::instance;

namespace {

bool Contains(const std::vector<Ref<UICard>>& list, const Ref<UICard>& card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

void Show(const Ref<engine::Button>& button, bool visible) {
    if (button) button->gameObject().setActive(visible);
}

void SetText(const Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// The first controller to wake keeps the static slot; a later one works without taking it over.
void PlayControl::awake() {
    if (!instance) instance = this;
}

void PlayControl::onDisable() {
    // Routines end with the object's activation: the reload control must not stay dead.
    cd = false;
}

// A drag in progress follows the pointer, whose moves bring their own frames;
// the end of a drag not yet acted on, or a victory whose banners still play,
// needs frames.
bool PlayControl::needsFrames() const { return hasVictory || dropped != CardDrop::none; }

// The drag comes first: a swap in HandleDrag can set hasVictory, and the side button then shows in
// the same frame.
void PlayControl::PlayFunctions() {
    HandleDrag();
    if (hasVictory) {
        Show(btnSideNextLevel, true);
        // A missing banner counts as ended, so a gap in the list cannot hold hasVictory, and with
        // it needsFrames, true for good.
        bool allEnded = std::all_of(ColumnComplete.begin(), ColumnComplete.end(),
                                    [](const Ref<UIColumnComplete>& banner) { return !banner || banner->animEnded; });
        if (allEnded) hasVictory = false;
    }
}

// Brings the victory panel's next button back before the other overload checks anything, so this
// happens even when that load is refused.
void PlayControl::LoadLevel(bool reload) {
    if (victoryMenu && victoryMenu->NextLevelButton && !victoryMenu->NextLevelButton->activeSelf())
        victoryMenu->NextLevelButton->setActive(true);
    LoadLevel(reload, false);
}

// Deals a board. With LoadCurrentLevel the level already in currentLevel is dealt again; otherwise
// packnum and levelnum of the views choose it. Without reload, a board that is already loaded
// stays as it is.
void PlayControl::LoadLevel(bool reload, bool LoadCurrentLevel) {
    if (AsyncPreloaderHackfix::instance && AsyncPreloaderHackfix::instance->Loadingscreen)
        AsyncPreloaderHackfix::instance->Loadingscreen->setActive(false);

    GameControl* game = GameControl::me.get();
    // All refusals come before ResetUI, so a refused load leaves cards, panels and counters alone;
    // only the loading screen has been hidden by then.
    if ((loadedLevel && !reload) || !game) return;
    if (!game->levelsLoaded || !game->viewsControl || game->viewsControl->levelnum < 0) return;
    if (!game->levelsLoader || game->levelsLoader->LevelPacks.empty()) return;
    if (LoadCurrentLevel && !currentLevel) return;

    ResetUI();
    // BackToLevelSelect unloads the board through this pointer, so it has to name the controller
    // that loaded last.
    game->playControl = this;
    if (!LoadCurrentLevel) {
        LevelPack& pack = game->levelsLoader->LevelPacks.at(game->viewsControl->packnum);
        // This points at the loader's own entry, not a copy: the deal below and later swaps change
        // the level held in the pack list.
        currentLevel = &pack.levels.at(game->viewsControl->levelnum);
    }
    Level& level = *currentLevel;
    loadedLevel = true;
    swappedOnBoard = false;
    // Raised before UpdateViewModel, which may stamp a win with it. A win stamped 3 that is still
    // waiting when this becomes 4 no longer matches, and ShowWin drops it.
    ++boardLoads_;

    // The deal must precede the loop, which reads the new CurrentState.
    level.randomizeState();
    // One centred title: the word and the number together.
    SetText(levelText, levelTitle(level.id));
    for (std::size_t i = 0; i < level.CurrentState.size(); ++i) {
        // The sprite is looked up first because the card's word depends on whether a picture
        // exists. The null test also has to come before the move into setSprite, which may leave
        // the pointer empty.
        engine::SpritePtr sprite = getSpriteByString(level.CurrentState[i]);
        if (!sprite) Log::warning("sprite not found:" + getCleanName(level.CurrentState[i]));
        // cardsList needs an entry for every position of the level, as at() throws past the end;
        // an empty entry is skipped.
        UICard* card = cardsList.at(i).get();
        if (!card) continue;
        card->setCardText(cardText(level.CurrentState[i], sprite != nullptr));
        card->setSprite(card->picture, std::move(sprite));
    }
    // UpdateViewModel redraws headers for medium and hard levels only, so the other difficulties
    // get theirs here.
    setHeaders();
    UpdateViewModel(true);
    // Last, so that listeners find the cards, headers and lock lists of the new board in place.
    onLevelLoaded.invoke();
}

void PlayControl::ReloadLevel() { LoadLevel(true); }

std::string PlayControl::levelTitle(int id) {
    std::string number = std::to_string(id);
    // The board deals on a table without the word.
    std::string word = TranslateOr("level", "");
    return word.empty() ? number : word + " " + number;
}

// Clears what the previous board left open: panels, side button and column banners. LoadLevel
// calls it before the new level is chosen.
void PlayControl::ResetUI() {
    auto hidePanels = [this] {
        if (hintsMenu) hintsMenu->setActive(false);
        if (hintsBuyMore) hintsBuyMore->setActive(false);
        if (victoryMenu) victoryMenu->setActive(false);
        if (restartQuestion) restartQuestion->setActive(false);
    };
    hidePanels();
    // Written again on each load because opening a hint blanks this label.
    SetText(hintsRemaining, std::to_string(hints::Counter()));
    Show(btnSideNextLevel, false);
    for (const Ref<UIColumnComplete>& banner : ColumnComplete)
        if (banner) banner->SetEnabled(false);
    hidePanels();
}

// True for the difficulties whose headers are worked out again on every refresh, since a column
// solved by the last swap may change what headerVisible answers.
bool PlayControl::HeadersWaitForSolve() const {
    return currentLevel &&
           (currentLevel->difficulty == Difficulty::medium || currentLevel->difficulty == Difficulty::hard);
}

// Fills every header from the level. Safe to repeat: text, colour and visibility are all set anew
// each time, so nothing of an earlier level stays on a reused widget.
void PlayControl::setHeaders() {
    if (!currentLevel) return;
    const Level& level = *currentLevel;
    for (std::size_t i = 0; i < level.headers.size(); ++i) {
        const std::string& key = level.headers[i];
        std::string text = trimmed(key != kOtherHeader ? Translate(key) : std::string(kOtherHeader));
        // Tested on the trimmed result, not on the key, so a translation that comes out as the
        // marker is treated as the other column too.
        bool isOther = text == kOtherHeader;
        engine::Color color = engine::Color::white();
        if (isOther) {
            text = Translate(kOtherColumnKey);
            color = colorVarnox;
        }
        // A CurrentSolved list shorter than the headers counts the remaining columns as unsolved.
        bool solved = i < level.CurrentSolved.size() && level.CurrentSolved[i];
        UIColHeader* header = headerList.at(i).get();
        if (!header) continue;
        header->SetVisible(headerVisible(level.difficulty, solved, isOther));
        header->SetHeaderText(text);
        header->SetHeaderColor(color);
    }
}

void PlayControl::UpdateViewModel() { UpdateViewModel(false); }

// Brings the widgets in step with the level after a deal or a swap. Each call on a solved board
// starts the victory again, so call it only when the board has changed.
void PlayControl::UpdateViewModel(bool PlayIntroAnims) {
    if (!currentLevel) return;
    Level& level = *currentLevel;

    // Both lists are renewed before the loop, which takes each card's frame from cardsLocked.
    cardsLocked = getLockedCards();
    cardsMoveable = getMovableCards(cardsLocked);
    for (const Ref<UICard>& card : cardsList) {
        if (!card) continue;
        bool locked = Contains(cardsLocked, card);
        card->setFrameVisbile(locked);
        // Cards that are locked from the deal skip the intro and simply stand in their frames.
        if (!locked && PlayIntroAnims) card->PlayIntroAnim();
        card->setCardMode(cardsMode);
    }
    if (HeadersWaitForSolve()) setHeaders();
    for (int c = 0; c < level.columns; ++c)
        if (UIColumnComplete* banner = ColumnComplete.at(c).get())
            banner->SetEnabled(c < static_cast<int>(level.CurrentSolved.size()) && level.CurrentSolved[c]);

    if (level.SolvedAll) {
        hasVictory = true;
        // Listeners hear of the solve before Victory records it, so a card still held by the
        // keyboard is put down first.
        onLevelSolved.invoke();
        Victory();
    } else {
        hasVictory = false;
    }
}

// Empties the widgets but keeps currentLevel. Clearing loadedLevel lets a later LoadLevel(false)
// deal again and makes ShowWin hold back the panel of a win still waiting.
void PlayControl::UnloadLevel() {
    for (const Ref<UICard>& card : cardsList) {
        if (!card) continue;
        card->setCardText("");
        card->setSprite(card->picture, emptySprite);
    }
    if (hintsMenu) {
        for (const Ref<UICard>& card : {hintsMenu->hint1, hintsMenu->hint2})
            if (card) card->setSprite(card->picture, emptySprite);
    }
    unloadLevel = false;
    loadedLevel = false;
}

// Rebuilds cardsList from the active card widgets. The order matters: index i must be board
// position i, and the number in each object's name decides it.
void PlayControl::GetListUICard() {
    cardsList.clear();
    for (UICard* card : engine::Engine::current().findObjectsOfType<UICard>(true))
        if (card->gameObject().activeInHierarchy()) cardsList.emplace_back(card);
    // Compared as numbers, 2 comes before 10, which text order would reverse. The stable sort
    // keeps cards with equal numbers in the order they were found.
    std::stable_sort(cardsList.begin(), cardsList.end(), [](const Ref<UICard>& a, const Ref<UICard>& b) {
        return IntFromString(a->gameObject().name()) < IntFromString(b->gameObject().name());
    });
}

// Reads the first run of digits: "card12b3" gives 12 and "-5" gives 5, as the sign is not matched.
// No digits, or a number too large for int, gives 0.
int PlayControl::IntFromString(const std::string& input) {
    static const std::regex digits("\\d+");
    std::smatch match;
    if (!std::regex_search(input, match, digits)) return 0;
    try {
        return std::stoi(match.str());
    } catch (const std::out_of_range&) {
        Log::info("failed to convert to int value: " + match.str());
        return 0;
    }
}

// Changes the cards on the board at once, without a new deal. The stored mode is used again by
// UpdateViewModel and by the hint cards.
void PlayControl::SetImageMode(CardMode cardMode) {
    _cardsMode = cardMode;
    cardsMode = cardMode;
    for (const Ref<UICard>& card : cardsList)
        if (card) card->setCardMode(cardMode);
}

// Deals every level of every pack in turn by setting currentLevel and loading it directly. The
// views' packnum and levelnum stay put, while currentLevel ends on the last level; each deal that
// goes through also fires onLevelLoaded.
void PlayControl::LoadAllLevels() {
    if (!GameControl::me || !GameControl::me->levelsLoader) return;
    for (LevelPack& pack : GameControl::me->levelsLoader->LevelPacks) {
        for (Level& level : pack.levels) {
            currentLevel = &level;
            LoadLevel(true, true);
        }
    }
}

engine::SpritePtr PlayControl::getSpriteByString(const std::string& ImageName) const {
    if (!GameControl::me || !GameControl::me->imageManager) return nullptr;
    return GameControl::me->imageManager->GetSpriteByName(getCleanName(ImageName));
}

std::string PlayControl::getCleanName(const std::string& ImageName) { return cleanCardName(ImageName); }

std::string PlayControl::cardText(const std::string& ImageName, bool hasPicture) {
    // An empty table for the time when there is no language manager.
    static const std::unordered_map<std::string, std::string> none;
    return cardWord(getCleanName(ImageName), hasPicture,
                    LanguageManager::instance ? LanguageManager::instance->fields : none);
}

void PlayControl::HandleDrag() {
    // A screen or panel opened over the board (the pause tapped by another
    // finger) hides the drag: the card goes back before a release out of
    // sight can swap it.
    if (dragInProgress() && engine::FocusScope::topmost()) {
        ReleaseDrag();
        return;
    }
    // True means that cards changed places. Only then is the board refreshed, and from then on
    // UI_AskReload asks before dealing again.
    if (!dragging().HandleDrag(currentLevel)) return;
    swappedOnBoard = true;
    UpdateViewModel(false);
}

void PlayControl::showClosest(const Ref<UICard>& card) { dragging().showClosest(card); }

Ref<UICard> PlayControl::getNearest(const Ref<UICard>& card) const { return CardDragSwap::nearest(*this, *this, card); }

// Swaps two given cards without a pointer drag, with the same follow-up as HandleDrag. A refused
// swap leaves swappedOnBoard and the view alone.
bool PlayControl::CardSwap(const Ref<UICard>& card1, const Ref<UICard>& card2) {
    if (!dragging().CardSwap(card1, card2, currentLevel)) return false;
    swappedOnBoard = true;
    UpdateViewModel(false);
    return true;
}

void PlayControl::ReleaseDrag() { dragging().ReleaseDrag(); }

engine::GameObject* PlayControl::dragLayer() { return cloneParent.get(); }

bool PlayControl::dragInProgress() const { return static_cast<bool>(lastDragged); }

void PlayControl::cardPickedUp(UICard& floating, UICard& placeHolder) {
    dragging().PickedUp(floating, placeHolder);
    onCardPickedUp.invoke();
}

// Only reports the drop; the swap itself waits for HandleDrag in the next PlayFunctions.
void PlayControl::cardDropped(UICard& floating) { dragging().Report(floating, CardDrop::letGo); }

void PlayControl::cardLost(UICard& floating) { dragging().Report(floating, CardDrop::lost); }

// Does nothing if another handler has already taken the key; setting handled tells later ones that
// it is used up.
void PlayControl::OnBack(bool& handled) {
    if (handled || !dragInProgress()) return;
    ReleaseDrag();
    handled = true;
}

// Turns the level's locked positions into widgets, so position 5 becomes entry 5 of cardsList. The
// result follows LockedList, which need not be board order.
std::vector<Ref<UICard>> PlayControl::getLockedCards() const {
    std::vector<Ref<UICard>> locked;
    if (!currentLevel) return locked;
    for (int position : currentLevel->LockedList) locked.push_back(cardsList.at(position));
    return locked;
}

// Keeps the board order of cardsList, on which the choice between equally near cards rests.
std::vector<Ref<UICard>> PlayControl::getMovableCards(const std::vector<Ref<UICard>>& lockedCards) const {
    std::vector<Ref<UICard>> movable;
    for (const Ref<UICard>& card : cardsList)
        if (!Contains(lockedCards, card)) movable.push_back(card);
    return movable;
}

// Asks the level for its locks afresh rather than using cardsLocked, which is only as new as the
// last refresh.
std::vector<Ref<UICard>> PlayControl::getMovableCards() const { return getMovableCards(getLockedCards()); }

void PlayControl::ReplaceCardReference(const Ref<UICard>& oldCard, const Ref<UICard>& newCard) {
    dragging().ReplaceCardReference(oldCard, newCard);
}

void PlayControl::ReplaceCardReferenceInAll(const Ref<UICard>& oldCard, const Ref<UICard>& newCard) {
    dragging().ReplaceCardReferenceInAll(oldCard, newCard);
}

void PlayControl::UI_AskReload() {
    // A solved board is dealt again without the question, as there is no progress left to lose.
    if (swappedOnBoard && restartQuestion && currentLevel && !currentLevel->SolvedAll) {
        restartQuestion->setActive(true);
        return;
    }
    UI_ReloadLevel();
}

void PlayControl::UI_ConfirmReload() {
    if (restartQuestion) restartQuestion->setActive(false);
    UI_ReloadLevel();
}

// A press during the cool-down is dropped, not queued.
void PlayControl::UI_ReloadLevel() {
    if (cd) return;
    cd = true;
    // Started before the load, so that a load that fails cannot leave the control dead.
    startRoutine(ReloadCooldownRoutine());
    // The floating card goes home before the deal gives the widgets new contents.
    ReleaseDrag();
    LoadLevel(true);
}

// Adds the frame time before testing, so with frames of 0.25 seconds the fourth pass, at 1.0,
// frees the control. A single frame of 0.8 seconds or more frees it on the first pass.
Routine PlayControl::ReloadCooldownRoutine() {
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        if (elapsed >= kReloadCooldown) break;
        co_await engine::NextFrame{};
    }
    cd = false;
}

// Notes pack, level and board now, because the views may already point elsewhere when the panel is
// due.
void PlayControl::Victory() {
    Win win;
    if (GameControl::me && GameControl::me->viewsControl) {
        win.place.packnum = GameControl::me->viewsControl->packnum;
        win.place.levelnum = GameControl::me->viewsControl->levelnum;
    }
    win.boardLoad = boardLoads_;
    RecordWin(win);
    startRoutine(VictoryRoutine(win));
}

// Takes the win by value: Victory's local is gone once the routine resumes after the wait.
Routine PlayControl::VictoryRoutine(Win win) {
    co_await engine::WaitSeconds{kVictoryDelay};
    ShowWin(win);
}

void PlayControl::RecordWin(Win& win) {
    GameControl* game = GameControl::me.get();
    if (!game || !game->levelsLoader) return;
    // The leading colons call the free function; the bare name would find this method. The kind is
    // kept in win for ShowWin to read after the pause.
    win.kind = ::RecordWin(win.place, *game, reviewMenu.get());
    // The side button shows from the win on; after a pack's last level it leads to the pack screen.
    engine::GameObject* caption = btnSideNextLevel ? btnSideNextLevel->gameObject().findChild("Caption") : nullptr;
    if (TranstatedText* label = caption ? caption->getComponent<TranstatedText>() : nullptr) {
        label->key =
            navigation::NextControlCaption(win.place.levelnum, game->levelsLoader->LevelPacks.at(win.place.packnum));
        label->UpdateText();
    }
}

void PlayControl::ShowWin(const Win& win) {
    GameControl* game = GameControl::me.get();
    if (!game || !game->levelsLoader) return;
    // The board has moved on (reloaded, next level, left): the win counts, the panel would mislead.
    if (win.boardLoad != boardLoads_ || !loadedLevel || !victoryMenu) return;
    // The pack comes from the win's own place, not from what the views show now.
    ShowVictory(win.place, win.kind, game->levelsLoader->LevelPacks.at(win.place.packnum), *victoryMenu);
}

void PlayControl::UI_LoadNextLevel() {
    GameControl* game = GameControl::me.get();
    if (!game || !game->viewsControl || !game->levelsLoader) return;
    ViewsControl& views = *game->viewsControl;
    // The load needs reload set, since the solved board still counts as loaded and would otherwise
    // stay.
    if (navigation::ToNextLevel(views, game->levelsLoader->LevelPacks.at(views.packnum))) LoadLevel(true);
}

void PlayControl::UI_GoBack() { BackToLevelSelect(); }

// Puts a dragged card back before the view changes, then unloads the controller that loaded last,
// which may be a different one from this.
void PlayControl::BackToLevelSelect() {
    ReleaseDrag();
    GameControl* game = GameControl::me.get();
    if (!game || !game->viewsControl) return;
    navigation::ToLevelSelect(*game->viewsControl);
    if (game->playControl) game->playControl->UnloadLevel();
}

// Opens the victory panel by itself after a second, without recording a win.
void PlayControl::UI_VictoryShow() { startRoutine(VictoryShowRoutine()); }

Routine PlayControl::VictoryShowRoutine() {
    co_await engine::WaitSeconds{kVictoryShowDelay};
    Log::info("Pulling up victory screen");
    if (victoryMenu) victoryMenu->setActive(true);
}

// Only a stored 1 counts as rated; a missing key or another value does not.
bool PlayControl::AlreadyRated() { return engine::Prefs().hasKey("rated") && engine::Prefs().getInt("rated") == 1; }

// The strings are the names the scene uses, so renaming a member must leave its string alone.
// currentLevel is not listed: it points into the loader's list and is set at run time.
void PlayControl::fields(engine::FieldVisitor& v) {
    v("headerList", headerList)("cardsList", cardsList)("ColumnComplete", ColumnComplete)("hintsMenu", hintsMenu)(
        "hintsBuyMore", hintsBuyMore)("victoryMenu", victoryMenu)("btnSideNextLevel", btnSideNextLevel)(
        "hintsRemaining", hintsRemaining)("levelText", levelText)("restartQuestion", restartQuestion)(
        "swappedOnBoard", swappedOnBoard)("cardsMoveable", cardsMoveable)("cardsLocked", cardsLocked)(
        "cloneParent", cloneParent)("lastClosest", lastClosest)("lastDragged", lastDragged)(
        "lastSelected", lastSelected)("colorUICardSwitch", colorUICardSwitch)("colorUICardNormal", colorUICardNormal)(
        "colorUICardDragged", colorUICardDragged)("colorVarnox", colorVarnox)("hasVictory", hasVictory)(
        "loadedLevel", loadedLevel)("_cardsMode", _cardsMode)("cardsMode", cardsMode)("cd", cd)(
        "refreshlist", refreshlist)("testColors", testColors)("loadLevel", loadLevel)("loadAllLevels", loadAllLevels)(
        "pressedQuit", pressedQuit)("closedMoreApps", closedMoreApps)("unloadLevel", unloadLevel)("reviewMenu",
                                                                                                  reviewMenu);
    onLevelLoaded.visitFields(v, "onLevelLoaded");
    onCardPickedUp.visitFields(v, "onCardPickedUp");
    onLevelSolved.visitFields(v, "onLevelSolved");
}
