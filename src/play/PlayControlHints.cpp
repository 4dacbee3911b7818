// The board controller's hints: the hint panel with its pair of cards or its
// message, the flash of two columns that hold each other's groups, and the
// refill buttons (the counter itself is BoardHints).
#include <optional>
#include <string>
#include <utility>

#include "localization/LanguageManager.h"
#include "platform/ui/Text.h"
#include "play/BoardHints.h"
#include "play/PlayControl.h"
#include "play/PlayRules.h"
#include "puzzle/Level.h"
#include "shell/GameControl.h"
#include "data/PlayerData.h"
#include "widgets/UICard.h"
#include "widgets/UIHintsBuyMore.h"
#include "widgets/UIHintsMenu.h"

using engine::Ref;
using engine::Routine;

// Puts a dragged card back first, then shows a hint if the level has one; with no pair nothing
// opens. A misplaced group takes precedence over the pair.
void PlayControl::UI_HintsActivate() {
    ReleaseDrag();
    if (!currentLevel) return;
    std::optional<HintPair> pair = currentLevel->getHintPair();
    if (!pair) return;
    // Blank while the panel is up; ResetUI writes the count again on the next load.
    if (hintsRemaining) hintsRemaining->text = "";
    if (!hintsMenu) return;
    hintsMenu->setActive(true);
    // A whole group in another group's column never locks there: say so
    // rather than point at partners that already share a column.
    if (std::optional<std::pair<int, int>> misplaced = currentLevel->misplacedGroup()) {
        // Positions run column by column, so column times rows is a column's first card: with 4
        // rows, column 2 starts at position 8. That card stands for its whole group.
        ShowHintCard(hintsMenu->hint1,
                     currentLevel->CurrentState.at(static_cast<std::size_t>(misplaced->first * currentLevel->rows)));
        hintsMenu->showAlone(Translate("hint_wrong_column"));
        // An earlier flash is stopped so that two routines never paint the cards in turn.
        stopRoutine(flash_);
        flash_ = startRoutine(FlashColumns(misplaced->first, misplaced->second));
        return;
    }
    ShowHintCard(hintsMenu->hint1, pair->hint1);
    if (pair->hint2.empty()) {
        hintsMenu->showAlone(Translate(kHintAloneKey));
    } else {
        hintsMenu->showPair();
        ShowHintCard(hintsMenu->hint2, pair->hint2);
    }
}

// Lights both columns for 0.3 seconds and dims them for 0.3, four times, about 2.4 seconds in all.
// A new deal ends it early.
Routine PlayControl::FlashColumns(int column1, int column2) {
    const int board = boardLoads_;
    // Kept for the whole flash, because currentLevel may change during a wait.
    const int rows = currentLevel ? currentLevel->rows : 0;
    auto paint = [&](bool lit) {
        for (int column : {column1, column2})
            for (int r = 0; r < rows; ++r) {
                // With 4 rows, column 2 covers positions 8 to 11; those without a widget are
                // passed over.
                std::size_t p = static_cast<std::size_t>(column * rows + r);
                if (p < cardsList.size() && cardsList[p])
                    cardsList[p]->setPicAndTextColor(lit ? colorUICardSwitch : colorUICardNormal);
            }
    };
    for (int i = 0; i < kFlashes && board == boardLoads_; ++i) {
        paint(true);
        co_await engine::WaitSeconds{kFlashSeconds};
        // The widgets belong to a new board by now, so their colours are left alone.
        if (board != boardLoads_) break;
        paint(false);
        co_await engine::WaitSeconds{kFlashSeconds};
    }
    if (board == boardLoads_) paint(false);
}

// Dresses a hint card as LoadLevel does a board card: the word depends on whether a picture was
// found, so that is tested before the sprite is moved away.
void PlayControl::ShowHintCard(const Ref<UICard>& card, const std::string& name) {
    if (!card) return;
    engine::SpritePtr sprite = getSpriteByString(name);
    card->setCardText(cardText(name, sprite != nullptr));
    card->setSprite(card->picture, std::move(sprite));
    card->setCardMode(cardsMode);
}

void PlayControl::UI_HintsBuyMore() {
    if (hintsBuyMore) hintsBuyMore->setActive(true);
}

void PlayControl::UI_HintsBuy10MoreButton() { AddHints(10, true); }

void PlayControl::UI_HintsBuy30MoreButton() { AddHints(30, false); }

void PlayControl::UI_HintsBuyMoreHints(int i) { AddHints(i, true); }

// Every refill button ends here. Without a game control the player data is passed as null.
void PlayControl::AddHints(int amount, bool logCounter) {
    GameControl* game = GameControl::me.get();
    hints::Add(amount, logCounter, hintsRemaining.get(), game ? game->playerData.get() : nullptr);
}
