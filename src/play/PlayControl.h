// The play controller: runs the board screen.
//
// It puts the chosen level on the board (dealt anew on every load), gives each
// card widget its picture or word, shows the column headers, keeps the lists
// of locked and movable widgets in step with the level's locks, and runs the
// victory sequence when the last column is solved. The jobs it hands on keep
// their own files: the drag and swap (CardDragSwap.h), the hint counter
// (BoardHints.h), recording a win (WinRecorder.h) and moving on from the
// board (BoardNavigation.h); its methods of those names forward there.
//
// Promises:
// - Widget i of `cardsList` shows position i of the level's `CurrentState`,
//   before and after every swap and during a drag (the grid copy stands in
//   for the floating card).
// - A locked card is never dragged (the drag is cancelled on its first frame)
//   and never chosen as a drop target; on release the dragged card swaps with
//   the movable card nearest to it, the earlier one in board order on a tie,
//   if it is let go within half a card of it; else nothing swaps.
// - The back key during a drag puts the card back and does nothing else.
// - Restart asks first once the player has swapped on this board.
// - A win unlocks the next level of the pack (never past its level count),
//   writes the progress file and opens the victory panel 2.5 seconds later.
// - The reload control deals at most once per 0.8 seconds.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/media/Sprite.h"
#include "play/CardDragSwap.h"
#include "play/WinRecorder.h"
#include "widgets/CardDragHost.h"
#include "widgets/CardMode.h"

class Level;
class UICard;
class UIColHeader;
class UIColumnComplete;
class UIHintsMenu;
class UIHintsBuyMore;
class UIVictory;
class UIReview;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The board's widgets (BoardCards) and the drag over them (CardDragState)
// are kept apart from the level; their fields keep the names the scene uses.
class PlayControl : public engine::ComponentOf<PlayControl>,
                    public BoardCards,
                    public CardDragState,
                    public CardDragHost {
public:
    static engine::Ref<PlayControl> instance;

    std::vector<engine::Ref<UIColHeader>> headerList;
    // The level on the board; owned by the level loader's pack list.
    Level* currentLevel = nullptr;
    std::vector<engine::Ref<UIColumnComplete>> ColumnComplete;
    engine::Ref<UIHintsMenu> hintsMenu;
    engine::Ref<UIHintsBuyMore> hintsBuyMore;
    engine::Ref<UIVictory> victoryMenu;
    engine::Ref<engine::Button> btnSideNextLevel;
    engine::Ref<engine::Text> hintsRemaining;
    engine::Ref<engine::Text> levelText;
    // A dragged card floats under this object, above the grid.
    engine::Ref<engine::GameObject> cloneParent;
    // "Restart this level?", shown by UI_AskReload once the player has swapped.
    engine::Ref<engine::GameObject> restartQuestion;
    // The player has swapped on the board dealt last.
    bool swappedOnBoard = false;
    // Called once a board is dealt (the first-run guide listens).
    engine::Event<> onLevelLoaded;
    // Called when the pointer lifts a card, and when a swap solves the board:
    // a card the keyboard holds is put down then.
    engine::Event<> onCardPickedUp;
    engine::Event<> onLevelSolved;
    // Header colour of a column whose header key is "other".
    engine::Color colorVarnox{1, 111 / 255.f, 0, 1};
    // From the solving swap until every column banner has played through.
    bool hasVictory = false;
    bool loadedLevel = false;
    engine::SpritePtr emptySprite;
    // Applied to every card widget.
    CardMode cardsMode = CardMode::image;
    // Scene switches that no behaviour reads.
    bool refreshlist = false;
    bool testColors = false;
    bool loadLevel = false;
    bool loadAllLevels = false;
    bool pressedQuit = false;
    bool closedMoreApps = false;
    bool unloadLevel = false;
    // The rate prompt; told about every win.
    engine::Ref<UIReview> reviewMenu;

    static constexpr float kVictoryDelay = 2.5f;
    static constexpr float kVictoryShowDelay = 1.0f;
    static constexpr float kReloadCooldown = 0.8f;

    void awake() override;
    void update() override { PlayFunctions(); }
    bool needsFrames() const override;
    void onDisable() override;

    // Level lifecycle.
    void PlayFunctions();
    void LoadLevel(bool reload);
    void LoadLevel(bool reload, bool LoadCurrentLevel);
    void ReloadLevel();
    void UnloadLevel();
    void UpdateViewModel();
    void UpdateViewModel(bool PlayIntroAnims);
    void ResetUI();
    void setHeaders();
    void GetListUICard();
    static int IntFromString(const std::string& input);
    void SetImageMode(CardMode cardMode);
    void LoadAllLevels();
    engine::SpritePtr getSpriteByString(const std::string& ImageName) const;
    static std::string getCleanName(const std::string& ImageName);
    // "Level 12" in the current language; the number alone without the word.
    static std::string levelTitle(int id);
    // What a card shows as its word, by cardWord() over the current table.
    static std::string cardText(const std::string& ImageName, bool hasPicture);

    // Dragging and swapping.
    void HandleDrag();
    void ReleaseDrag();
    bool CardSwap(const engine::Ref<UICard>& card1, const engine::Ref<UICard>& card2);
    void showClosest(const engine::Ref<UICard>& card);
    engine::Ref<UICard> getNearest(const engine::Ref<UICard>& card) const;
    std::vector<engine::Ref<UICard>> getLockedCards() const;
    std::vector<engine::Ref<UICard>> getMovableCards(const std::vector<engine::Ref<UICard>>& lockedCards) const;
    std::vector<engine::Ref<UICard>> getMovableCards() const;
    void ReplaceCardReference(const engine::Ref<UICard>& oldCard, const engine::Ref<UICard>& newCard);
    void ReplaceCardReferenceInAll(const engine::Ref<UICard>& oldCard, const engine::Ref<UICard>& newCard);
    void UI_ReloadLevel();
    // A card of the board reports that it was picked up.
    engine::GameObject* dragLayer() override;
    bool dragInProgress() const override;
    void cardPickedUp(UICard& floating, UICard& placeHolder) override;
    void cardDropped(UICard& floating) override;
    void cardLost(UICard& floating) override;
    // The back key during a drag only puts the card back, as with a card the keyboard holds.
    void OnBack(bool& handled);
    // The restart button: deals again at once on an untouched board, else asks first.
    void UI_AskReload();
    // The question's yes: closes it and deals again.
    void UI_ConfirmReload();
    bool reloadCoolingDown() const { return cd; }

    // Victory and progression.
    void Victory();
    void UI_LoadNextLevel();
    void UI_GoBack();
    void BackToLevelSelect();
    void UI_VictoryShow();
    static bool AlreadyRated();

    // Hints.
    void UI_HintsActivate();
    void UI_HintsBuyMore();
    void UI_HintsBuy10MoreButton();
    void UI_HintsBuy30MoreButton();
    void UI_HintsBuyMoreHints(int i);

    void fields(engine::FieldVisitor& v) override;

private:
    // A win, recorded when the last column is solved: its pack and level
    // positions and the message it earned.
    struct Win {
        WonLevel place;
        int boardLoad = 0;
        WinKind kind = WinKind::level;
    };

    // Opens the panel of `win` after the pause.
    engine::Routine VictoryRoutine(Win win);
    // Unlocks, saves and records a finished pack, at once: a game that stops
    // during the pause keeps the win.
    void RecordWin(Win& win);
    // The panel of a recorded win, unless another board has been dealt since.
    void ShowWin(const Win& win);
    engine::Routine VictoryShowRoutine();
    engine::Routine ReloadCooldownRoutine();
    // Both columns light up a few times: a group and the column it belongs in.
    engine::Routine FlashColumns(int column1, int column2);
    static constexpr int kFlashes = 4;
    static constexpr float kFlashSeconds = 0.3f;
    engine::RoutineHandle flash_;
    void AddHints(int amount, bool logCounter);
    CardDragSwap dragging() { return CardDragSwap(*this, *this); }
    void ShowHintCard(const engine::Ref<UICard>& card, const std::string& name);
    bool HeadersWaitForSolve() const;

    // Copy of cardsMode, written together with it.
    CardMode _cardsMode = CardMode::image;
    // The reload cool-down is running.
    bool cd = false;
    // Counts the boards dealt, so that a win can tell whether its board is still up.
    int boardLoads_ = 0;
};
