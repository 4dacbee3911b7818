/*
 * Runs a card's display state and its drag. On begin-drag the card itself moves to the host's drag
 * layer while a copy takes its place in the grid; DragUIPassive then moves it, and the end is
 * reported to the host as dropped or lost. `clone` marks a card that has been picked up,
 * dropReported_ keeps the report single, and isDropping blocks the drag handlers during the intro
 * fall. The setters skip widgets that are not set.
 */
#include "widgets/UICard.h"

#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "widgets/CardDragHost.h"
#include "widgets/AnimationDrop.h"
#include "widgets/DragUIPassive.h"

using engine::GameObject;
using engine::Ref;

namespace {

void setObjectActive(const engine::RefBase& widget, bool active) {
    if (auto* c = dynamic_cast<engine::Component*>(widget.object())) c->gameObject().setActive(active);
}

}  // namespace

void UICard::awake() {
    if (!animDrop && picture) animDrop = picture->gameObject().getComponent<AnimationDrop>();
    if (!dragUI) dragUI = gameObject().getComponent<DragUIPassive>();
}

void UICard::onDisable() {
    // Covers a floating card that goes away mid-drag; after a normal drop the report has already
    // been made and this does nothing.
    if (clone) reportDrop(false);
}

void UICard::reportDrop(bool letGo) {
    if (dropReported_) return;
    // Set before the host is called, because the host may hide or destroy the card in response,
    // and onDisable would then report a second time.
    dropReported_ = true;
    auto* host = dynamic_cast<CardDragHost*>(dragHost.get());
    if (!host) return;
    if (letGo)
        host->cardDropped(*this);
    else
        host->cardLost(*this);
}

// Switches the image itself but not the word; setCardMode has to follow for word and picture to
// match.
void UICard::setSprite(const Ref<engine::Image>& image, engine::SpritePtr sprite) {
    if (sprite) {
        isPictureNull = false;
        if (image) {
            image->setEnabled(true);
            image->sprite = std::move(sprite);
        }
    } else {
        isPictureNull = true;
        if (image) image->setEnabled(false);
        cardMode = CardMode::text;
    }
}

void UICard::setPicSprite(engine::SpritePtr sprite) { setSprite(picture, std::move(sprite)); }

void UICard::setFrameSprite(engine::SpritePtr sprite) { setSprite(frame, std::move(sprite)); }

void UICard::setPicVisible(bool visible) {
    if (picture) picture->setEnabled(visible);
}

void UICard::setTextVisible(bool visible) {
    if (cardText) cardText->setEnabled(visible);
}

void UICard::setCardText(const std::string& text) {
    if (cardText) cardText->text = text;
}

void UICard::setFrameColor(engine::Color color) {
    if (frame) frame->color = color;
}

void UICard::setPictureColor(engine::Color color) {
    if (picture) picture->color = color;
}

void UICard::setPicAndTextColor(engine::Color color) {
    setPictureColor(color);
    if (cardText) cardText->color = color;
}

void UICard::setFrameVisbile(bool visible) {
    if (frame) frame->setEnabled(visible);
    if (check) check->setEnabled(visible);
}

void UICard::setCardMode(CardMode mode) {
    // The requested mode is kept even when a missing picture makes the word show instead.
    cardMode = mode;
    if (mode == CardMode::image && !isPictureNull) {
        setTextVisible(false);
        setPicVisible(true);
    } else {
        setTextVisible(true);
        setPicVisible(false);
    }
}

void UICard::PlayIntroAnim() {
    if (!animDrop) return;
    isDropping = true;
    Ref<UICard> self(this);
    animDrop->PlayAnimationDrop([self] {
        if (self) self->IntroAnimEnded();
    });
    // Restarting kills the running drop, whose callback has just cleared the
    // flag; the card is falling again and must not be grabbed mid-air.
    isDropping = true;
}

void UICard::IntroAnimEnded() { isDropping = false; }

// Splits the card in two: this object floats, the copy stays behind as placeholder. Nothing
// happens without a host, on a card already picked up, or while the host has another drag on.
void UICard::CloneCard() {
    auto* host = dynamic_cast<CardDragHost*>(dragHost.get());
    if (!host) return;
    if (clone || host->dragInProgress()) return;

    GameObject& me = gameObject();
    // Copied before `clone` is set, so the placeholder does not take over a raised flag.
    GameObject& copy = GameObject::instantiate(me);
    clone = true;

    // Parent, index and geometry are read before reparenting, which would change them.
    const engine::RectTransform placed = me.rect();
    int siblingIndex = me.siblingIndex();
    engine::Vec3 worldPosition = me.worldPosition();
    GameObject* parent = me.parent();
    std::string name = me.name();

    me.setParent(host->dragLayer(), false);
    me.rect().pivot = placed.pivot;
    me.rect().localScale = placed.localScale;
    me.setWorldPosition(worldPosition);
    me.rect().sizeDelta = placed.sizeDelta;
    me.setName("Clone!");

    copy.setParent(parent, false);
    // This card has already left the parent, so the copy can take its exact index, say 3, and the
    // other cards keep their order.
    copy.setSiblingIndex(siblingIndex);
    copy.rect().pivot = me.rect().pivot;
    copy.rect().localScale = me.rect().localScale;
    copy.setWorldPosition(me.worldPosition());
    copy.rect().sizeDelta = me.rect().sizeDelta;
    copy.setName(name);

    // Told last, when both objects are placed and the copy bears the board name.
    host->cardPickedUp(*this, *copy.getComponent<UICard>());
}

// Switches the parts' objects rather than their enabled flags, so the lock and mode choices still
// hold when the parts come back.
void UICard::setActive(bool active) {
    setObjectActive(frame, active);
    setObjectActive(picture, active);
    setObjectActive(check, active);
    setObjectActive(cardText, active);
}

void UICard::DragStart() {
    if (isDropping) return;
    CloneCard();
    // `clone` is still false if the pick-up was refused, and then no drag begins.
    if (!clone || !dragUI) return;
    if (dragUI->bDrag) return;
    // DragMe ignores calls while bDrag is false, so the flag goes first. The offset is taken after
    // CloneCard, from the card's place on the drag layer.
    dragUI->bDrag = true;
    dragUI->DragMe(true);
}

void UICard::Drag() {
    if (!isDropping && clone && dragUI) dragUI->DragMeContinue();
}

void UICard::DragEnd() {
    if (isDropping || !clone || !dragUI) return;
    dragUI->StopDrag();
    // Another finger's end leaves the drag to the finger that holds it.
    if (!dragUI->bDrag) reportDrop(true);
}

void UICard::DragCancel() {
    if (isDropping || !clone || !dragUI) return;
    dragUI->StopDrag();
    if (!dragUI->bDrag) reportDrop(false);
}

void UICard::DragEnded(const engine::PointerEventData& data) {
    if (data.cancelled)
        DragCancel();
    else
        DragEnd();
}

void UICard::Nudge() {
    // Killing a running nudge puts the card back at its rest position, so `rest` below is not read
    // in mid-swing.
    nudge_.kill(true);
    engine::GameObject& o = gameObject();
    const engine::Vec3 rest = o.localPosition();
    // Shared by the getter and setter lambdas, which outlive this call.
    auto done = std::make_shared<float>(0.f);
    engine::Ref<engine::GameObject> self(&o);
    nudge_ = engine::Tweens::to(
                 [done] {
                     return engine::Vec3{*done, 0, 0};
                 },
                 [done, self, rest](engine::Vec3 v) {
                     *done = v.x;
                     // Three swings that die away.
                     float dx = kNudgeUnits * std::sin(v.x * 6 * 3.14159265f) * (1 - v.x);
                     // The offset is 0 at both ends; at v.x = 0.25 the sine is -1 and the card
                     // stands 0.75 * kNudgeUnits to the other side.
                     if (self) self->setLocalPosition(rest + engine::Vec3{dx, 0, 0});
                 },
                 engine::Vec3{1, 0, 0}, kNudgeSeconds)
                 .setLink(o)
                 .onKill([self, rest] {
                     if (self) self->setLocalPosition(rest);
                 });
}
