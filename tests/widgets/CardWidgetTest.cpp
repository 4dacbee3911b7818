// The card widget: what it shows, its drop into place, and the lift-out copy
// that keeps its place in the grid while it is dragged.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/ui/EventTrigger.h"
#include "play/BoardWorld.h"
#include "widgets/AnimationDrop.h"

using namespace boardtest;

namespace {

// Exercises a card through four concerns: choosing between picture and word, laying out the word
// beside the check mark, being lifted out of the grid, and dropping into place. Most tests take a
// card from a BoardWorld's cardsList, call its methods directly and inspect its components. A lift
// swaps roles: the dragged card becomes the floating one, while a new copy takes over its name,
// its place and its entries in the board's lists. Drops run on simulated time, and a card refuses
// to be dragged until its drop has landed.
SpritePtr someSprite(NullRenderer& renderer) {
    // Sixteen bytes fill a 2 by 2 texture at four bytes a pixel.
    std::vector<std::uint8_t> pixels(16, 255);
    return Sprite::whole(renderer.createTexture(2, 2, pixels.data()), "apple");
}

}  // namespace

TEST(CardWidget, WhatACardShowsBySpriteAndMode) {
    struct Case {
        const char* what;
        std::vector<bool> spritesGiven;  // in order; false = an empty sprite
        int mode;
        bool pictureShown, wordShown;
    };
    const Case cases[] = {
        {"picture in image mode", {true}, 2, true, false},
        {"picture in text mode", {true}, 1, false, true},
        {"no picture in image mode shows the word", {false}, 2, false, true},
        {"an unknown mode shows the word", {true}, 7, false, true},
        {"a picture given after none shows again", {false, true}, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board for each case, so a sprite set by one row cannot affect the next.
        BoardWorld w;
        UICard& card = *w.play->cardsList[0];
        for (bool given : c.spritesGiven) card.setPicSprite(given ? someSprite(w.renderer) : nullptr);
        card.setCardMode(static_cast<CardMode>(c.mode));
        EXPECT_EQ(card.picture->enabled(), c.pictureShown);
        EXPECT_EQ(card.cardText->enabled(), c.wordShown);
        // The mode is stored as asked even when the word stands in for it: without a picture the
        // card still reports 2, and an unknown 7 stays 7.
        EXPECT_EQ(static_cast<int>(card.cardMode), c.mode);
    }
}

TEST(CardWidget, AnEmptySpriteSwitchesToTextButLeavesTheWordAsItWas) {
    BoardWorld w;
    UICard& card = *w.play->cardsList[0];
    card.setPicSprite(someSprite(w.renderer));
    card.setCardMode(CardMode::image);
    ASSERT_FALSE(card.cardText->enabled());

    // Removing the sprite hides the picture and changes the mode, but does not turn the word on,
    // so for a moment the card shows neither. Callers have to follow it with setCardMode.
    card.setPicSprite(nullptr);
    EXPECT_TRUE(card.isPictureNull);
    EXPECT_EQ(card.cardMode, CardMode::text);
    EXPECT_FALSE(card.picture->enabled());
    EXPECT_FALSE(card.cardText->enabled()) << "until the next setCardMode";
    // Image mode is asked for, yet the word appears, because the card still has no picture.
    card.setCardMode(CardMode::image);
    EXPECT_TRUE(card.cardText->enabled());
}

TEST(CardWidget, TheFrameAndCheckShowTogether) {
    BoardWorld w;
    UICard& card = *w.play->cardsList[9];
    EXPECT_FALSE(card.frame->enabled());
    EXPECT_FALSE(card.check->enabled());
    card.setFrameVisbile(true);
    EXPECT_TRUE(card.frame->enabled());
    EXPECT_TRUE(card.check->enabled());
    EXPECT_TRUE(card.check->sprite) << "a drawn check mark when the scene gives none";
}

// The word's lines, placed as the label draws them, never reach under the
// check-mark badge of a locked card, however many lines the word takes.
TEST(CardWidget, TheWordKeepsClearOfTheCheckMark) {
    BoardWorld w;
    UICard& card = *w.play->cardsList[0];
    card.setFrameVisbile(true);
    engine::Text& word = *card.cardText;
    const Rect badge = card.check->gameObject().worldRect();
    for (const char* text : {"abcdefgh ijklmnop qrstuvw", "abcdefgh ijklmnop", "abcdefghijk", "ab"}) {
        SCOPED_TRACE(text);
        word.text = text;
        const engine::TextLayout& l = word.layout();
        ASSERT_TRUE(l.fits);
        const Rect box = word.gameObject().worldRect();
        // Layout sizes are in the label's own units, while the badge rectangle is in world units,
        // so each width and height below is multiplied by this scale.
        const float s = word.gameObject().lossyScale().y;
        // World y grows upwards and the text block is centred in its box. With a box 100 high and
        // a block 60 high, the first line starts 20 below the box's top edge.
        float top = box.y + box.h - (box.h - l.height() * s) * 0.5f;
        for (const engine::TextLine& line : l.lines) {
            const float left = box.x + (box.w - line.width * s) * 0.5f, right = left + line.width * s;
            const float bottom = top - l.lineHeight * s;
            // Two rectangles are apart when one lies wholly to one side of the other; edges that
            // merely touch count as apart.
            const bool apart =
                right <= badge.x || left >= badge.x + badge.w || top <= badge.y || bottom >= badge.y + badge.h;
            EXPECT_TRUE(apart) << "\"" << line.text << "\" runs under the badge";
            // Lines are spaced by lineAdvance, not by lineHeight, which measures how tall a single
            // line is.
            top -= l.lineAdvance * s;
        }
    }
}

TEST(CardWidget, TheLiftedCardLeavesAnExactCopyInItsPlace) {
    BoardWorld w;
    w.load();
    UICard& card = *w.play->cardsList[9];
    GameObject& object = card.gameObject();
    // An off-centre pivot and an uneven scale make a copy that falls back to default values fail
    // the comparisons below.
    object.rect().pivot = {0.25f, 0.75f};
    object.rect().localScale = {1.1f, 0.9f, 1};
    w.frame();
    // Taken by value, because the lift moves this object to another parent and renames it.
    const RectTransform before = object.rect();
    const Vec3 position = object.worldPosition();
    const std::string word = card.cardText->text;
    // Changed at run time just before the lift, so the copy has to take the card's current colour.
    card.setPicAndTextColor(Color{1, 0, 0, 1});

    card.DragStart();

    // After a lift, lastSelected names the copy in the grid and lastDragged the floating original.
    // The clone flag is set on the original, not on the copy.
    ASSERT_TRUE(w.play->lastSelected);
    UICard& copy = *w.play->lastSelected;
    GameObject& copyObject = copy.gameObject();
    EXPECT_EQ(w.play->lastDragged.get(), &card);
    EXPECT_TRUE(card.clone);
    EXPECT_FALSE(copy.clone);

    EXPECT_EQ(copyObject.name(), "9");
    EXPECT_EQ(copyObject.parent(), w.columns[2]);
    EXPECT_EQ(copyObject.siblingIndex(), 1);
    EXPECT_EQ(copyObject.worldPosition(), position);
    EXPECT_EQ(copyObject.rect().pivot, before.pivot);
    EXPECT_EQ(copyObject.rect().localScale, before.localScale);
    EXPECT_EQ(copyObject.rect().sizeDelta, before.sizeDelta);
    EXPECT_EQ(copy.cardText->text, word);
    EXPECT_EQ(copy.cardText->color, (Color{1, 0, 0, 1}));

    EXPECT_EQ(object.name(), "Clone!");
    EXPECT_EQ(object.parent(), w.play->cloneParent.get());
    // The parent has changed but the world position has not, so the card does not jump when it is
    // picked up.
    EXPECT_EQ(object.worldPosition(), position);
    EXPECT_EQ(object.rect().pivot, before.pivot);
    EXPECT_EQ(object.rect().localScale, before.localScale);
    EXPECT_EQ(object.rect().sizeDelta, before.sizeDelta);

    // The copy's parts are its own, and the board's lists name the copy.
    for (const RefBase* part : std::vector<const RefBase*>{&copy.frame, &copy.picture, &copy.check, &copy.cardText,
                                                           &copy.animDrop, &copy.dragUI}) {
        auto* component = dynamic_cast<Component*>(part->object());
        ASSERT_NE(component, nullptr);
        // A reference still pointing into the original would let changes to the grid copy show up
        // on the floating card.
        EXPECT_TRUE(&component->gameObject() == &copyObject || component->gameObject().isDescendantOf(copyObject));
    }
    EXPECT_EQ(w.play->cardsList[9].get(), &copy);
    auto in = [&](const std::vector<Ref<UICard>>& list, const UICard* c) {
        return std::find(list.begin(), list.end(), Ref<UICard>(const_cast<UICard*>(c))) != list.end();
    };
    EXPECT_TRUE(in(w.play->cardsMoveable, &copy));
    EXPECT_FALSE(in(w.play->cardsMoveable, &card));
    EXPECT_FALSE(in(w.play->cardsList, &card));

    // The copy routes its own pointer events.
    EventTrigger* router = copyObject.getComponent<EventTrigger>();
    ASSERT_NE(router, nullptr);
    ASSERT_EQ(router->triggers.size(), 3u);
    copy.isDropping = true;
    router->onPointer(PointerEventKind::BeginDrag, PointerEventData{});
    EXPECT_FALSE(copy.clone) << "the copy's own DragStart ran, and refused while dropping";
}

TEST(CardWidget, DragEntryPointsRefuseWhatTheyMust) {
    BoardWorld w;
    w.load();
    UICard& first = *w.play->cardsList[9];
    UICard& second = *w.play->cardsList[10];

    first.Drag();
    first.DragEnd();
    EXPECT_FALSE(first.clone) << "a card in the grid ignores drag and end";

    second.isDropping = true;
    second.DragStart();
    EXPECT_FALSE(second.clone) << "no drag while dropping in";
    // Cleared so that the refusal further down can only come from the card already floating.
    second.isDropping = false;

    first.DragStart();
    ASSERT_TRUE(first.clone);
    ASSERT_TRUE(first.dragUI->bDrag);
    UICard* copy = w.play->lastSelected.get();
    first.DragStart();
    EXPECT_EQ(w.play->lastSelected.get(), copy) << "a second start clones nothing";

    second.DragStart();
    EXPECT_FALSE(second.clone) << "one floating card at a time";
    EXPECT_EQ(w.play->lastDragged.get(), &first);
}

TEST(CardWidget, TheDropFallsFromAboveAndARestartKillsTheRunningDrop) {
    BoardWorld w;
    AnimationDrop& drop = *w.play->cardsList[0]->animDrop;
    GameObject& tile = drop.gameObject();
    const Vec3 rest = drop.startLocalPos;
    const Vec3 raised = rest + Vec3{0, 1000, 0};
    int firstDone = 0, secondDone = 0;

    drop.PlayAnimationDrop([&] { ++firstDone; });
    EXPECT_EQ(tile.localPosition(), raised);
    // A frame of zero length gives the drop its first update without using up any of its time.
    w.frame(0.0f);
    w.frame(0.5f);
    // Of the 1000 units, 750 are covered halfway through, which leaves 250 above the resting
    // place: the fall slows down towards its end.
    EXPECT_NEAR(tile.localPosition().y, rest.y + 250, 0.5f) << "three quarters of the way after half the time";

    // The restart rises from where the tile is, mid-air, and still lands at rest.
    const Vec3 midAir = tile.anchoredPosition3D();
    drop.PlayAnimationDrop([&] { ++secondDone; });
    // Killing a drop runs its callback at once, before any frame, so whoever waits for the first
    // drop is still told.
    EXPECT_EQ(firstDone, 1) << "the running drop is killed first";
    EXPECT_EQ(tile.localPosition(), midAir + Vec3(0, 1000, 0));
    w.wait(1.2f);
    // The restart began about 1250 above rest, yet it lands on the stored start position and not
    // where the first drop was interrupted.
    EXPECT_EQ(tile.localPosition(), rest);
    EXPECT_EQ(secondDone, 1);

    drop.PlayAnimationDrop();
    w.wait(1.2f);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1) << "a finished drop is not killed again";
}

TEST(CardWidget, TheIntroDropBlocksDragsUntilItLandsAlsoWhenRestarted) {
    BoardWorld w;
    w.load();
    UICard& card = *w.play->cardsList[9];
    card.PlayIntroAnim();
    EXPECT_TRUE(card.isDropping);
    w.wait(0.5f);
    card.PlayIntroAnim();  // a reload while the cards still fall
    // Cutting off the earlier drop must not leave the flag cleared while the new one is running.
    EXPECT_TRUE(card.isDropping);
    card.DragStart();
    EXPECT_FALSE(card.clone) << "no grabbing mid-air";
    w.wait(0.7f);
    // 1.2 s have passed since the first call but only 0.7 s since the restart, so the flag has to
    // follow the later drop.
    EXPECT_TRUE(card.isDropping);
    w.wait(0.5f);
    EXPECT_FALSE(card.isDropping);
    card.DragStart();
    EXPECT_TRUE(card.clone);
}

TEST(CardWidget, HintPanelCardsTakeNoDrags) {
    BoardWorld w;
    EXPECT_EQ(w.hints->hint1->gameObject().getComponent<EventTrigger>(), nullptr);
    EXPECT_NE(w.play->cardsList[0]->gameObject().getComponent<EventTrigger>(), nullptr);
}
