#include "play/CardDragSwap.h"

#include <algorithm>
#include <limits>
#include <string>

#include "audio/GameSounds.h"
#include "platform/core/GameObject.h"
#include "puzzle/Level.h"
#include "widgets/UICard.h"

using engine::Ref;
using Varnox::Utils::GameSounds;

namespace {

bool Contains(const CardList& list, const Ref<UICard>& card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

int IndexOf(const CardList& list, const Ref<UICard>& card) {
    auto it = std::find(list.begin(), list.end(), card);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

bool CardDragSwap::HandleDrag(Level* level) {
    // A locked card cannot be dragged: the drag is cancelled on its first frame.
    if (drag_.lastDragged && drag_.lastSelected && Contains(board_.cardsLocked, drag_.lastSelected)) {
        Ref<UICard> locked = drag_.lastSelected;
        ReleaseDrag();
        RefuseLocked(*locked);
    }
    if (drag_.dropped == CardDrop::lost) ReleaseDrag();
    if (drag_.dropped == CardDrop::letGo) {
        // The target is the card nearest to where it was let go. A slow frame
        // may bring the last moves and the release together, so the card
        // highlighted in an earlier frame is not enough.
        drag_.dropped = CardDrop::none;
        if (drag_.lastDragged) showClosest(drag_.lastDragged);
        if (drag_.lastClosest) drag_.lastClosest->setPicAndTextColor(drag_.colorUICardNormal);
        Ref<UICard> floating = drag_.lastDragged;
        drag_.lastDragged = nullptr;
        if (floating) floating->gameObject().destroy();
        if (drag_.lastSelected) drag_.lastSelected->setActive(true);
        return CardSwap(drag_.lastSelected, drag_.lastClosest, level);
    }
    if (!drag_.lastDragged) return false;

    if (drag_.lastSelected) drag_.lastSelected->setActive(false);
    drag_.lastDragged->setPicAndTextColor(drag_.colorUICardDragged);
    showClosest(drag_.lastDragged);
    return false;
}

void CardDragSwap::PickedUp(UICard& floating, UICard& placeHolder) {
    ReplaceCardReferenceInAll(Ref<UICard>(&floating), Ref<UICard>(&placeHolder));
    drag_.lastDragged = &floating;
    drag_.lastSelected = &placeHolder;
    drag_.dropped = CardDrop::none;
}

void CardDragSwap::Report(UICard& floating, CardDrop how) {
    if (drag_.lastDragged.get() != &floating || drag_.dropped != CardDrop::none) return;
    drag_.dropped = how;
}

void CardDragSwap::showClosest(const Ref<UICard>& card) {
    if (drag_.lastClosest) drag_.lastClosest->setPicAndTextColor(drag_.colorUICardNormal);
    drag_.lastClosest = getNearest(card);
    if (drag_.lastClosest) drag_.lastClosest->setPicAndTextColor(drag_.colorUICardSwitch);
}

Ref<UICard> CardDragSwap::nearest(const CardDragState& drag, const BoardCards& board, const Ref<UICard>& card) {
    if (!card) return nullptr;
    engine::Vec2 from = card->gameObject().worldPosition().xy();
    const float reach = kDropReach * card->gameObject().worldRect().w;
    Ref<UICard> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Ref<UICard>& candidate : board.cardsMoveable) {
        if (!candidate || candidate == drag.lastSelected) continue;
        // A card let go over its own place, or off the board, stays where it was.
        engine::Rect r = candidate->gameObject().worldRect();
        float outX = std::max({r.x - from.x, 0.f, from.x - (r.x + r.w)});
        float outY = std::max({r.y - from.y, 0.f, from.y - (r.y + r.h)});
        if (outX * outX + outY * outY > reach * reach) continue;
        float d = (candidate->gameObject().worldPosition().xy() - from).sqrMagnitude();
        // Strictly nearer only: on a tie the earlier card in board order stays.
        if (!nearest || d < nearestDistance) {
            nearest = candidate;
            nearestDistance = d;
        }
    }
    return nearest;
}

bool CardDragSwap::CardSwap(const Ref<UICard>& card1, const Ref<UICard>& card2, Level* level) {
    if (!card1 || !card2 || !level) return false;
    int i = IndexOf(board_.cardsList, card1);
    int j = IndexOf(board_.cardsList, card2);
    // A card that is not on the board (a hint panel's card) has no place to swap.
    if (i < 0 || j < 0) return false;

    auto solvedColumns = [level] { return std::count(level->CurrentSolved.begin(), level->CurrentSolved.end(), true); };
    auto solvedBefore = solvedColumns();
    if (!level->PlaySwapPlaces(i, j)) return false;
    GameSounds::Play(solvedColumns() > solvedBefore ? GameSounds::Solved : GameSounds::Swap);

    // Each widget takes the other's place on screen; the name stays with the place.
    engine::GameObject& a = card1->gameObject();
    engine::GameObject& b = card2->gameObject();
    std::string nameA = a.name(), nameB = b.name();
    engine::GameObject* parentA = a.parent();
    engine::GameObject* parentB = b.parent();
    int indexA = a.siblingIndex(), indexB = b.siblingIndex();
    a.setName(nameB);
    a.setParent(parentB, false);
    a.setSiblingIndex(indexB);
    b.setName(nameA);
    b.setParent(parentA, false);
    b.setSiblingIndex(indexA);

    board_.cardsList[i] = card2;
    board_.cardsList[j] = card1;
    return true;
}

void CardDragSwap::RefuseLocked(UICard& card) {
    card.Nudge();
    GameSounds::Play(GameSounds::No);
}

void CardDragSwap::ReleaseDrag() {
    if (drag_.lastClosest) drag_.lastClosest->setPicAndTextColor(drag_.colorUICardNormal);
    if (drag_.lastDragged) drag_.lastDragged->gameObject().destroy();
    if (drag_.lastSelected) drag_.lastSelected->setActive(true);
    drag_.lastDragged = nullptr;
    drag_.lastSelected = nullptr;
    drag_.lastClosest = nullptr;
    // The floating card destroyed above reports itself lost; the drag is over already.
    drag_.dropped = CardDrop::none;
}

void CardDragSwap::ReplaceCardReference(const Ref<UICard>& oldCard, const Ref<UICard>& newCard) {
    std::replace(board_.cardsList.begin(), board_.cardsList.end(), oldCard, newCard);
}

void CardDragSwap::ReplaceCardReferenceInAll(const Ref<UICard>& oldCard, const Ref<UICard>& newCard) {
    ReplaceCardReference(oldCard, newCard);
    std::replace(board_.cardsMoveable.begin(), board_.cardsMoveable.end(), oldCard, newCard);
    std::replace(board_.cardsLocked.begin(), board_.cardsLocked.end(), oldCard, newCard);
}
