// The card prefab: builds one card's object tree, so that the board screen,
// the hint panel and the tests make the same cards.
//
//   card "<name>"   slot image (pointer target), UICard, DragUIPassive and, for
//                   board cards, the pointer router (begin-drag, drag, end-drag
//                   to DragStart, Drag, DragEnded)
//     frame         rounded plate in the lock colour, drawn while locked
//     tile          the card's face and its word (cardText), with the drop
//                   animation, so that face, word and picture fall together
//       picture     the picture, centred, keeping its aspect
//     check         the check mark badge in the top right corner, while locked
//
// The card's own object stays in the grid's layout while a drag hides its
// parts (UICard::setActive); the faint slot then marks the empty place.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/media/Font.h"
#include "platform/media/Sprite.h"

class UICard;

struct CardStyle {
    engine::Vec2 size{220, 220};
    float cornerRadius = 30;
    // Width of the lock plate around the face.
    float frameWidth = 9;
    // Margin between the face's edge and the picture.
    float pictureInset = 26;
    engine::Color slotColor{1, 1, 1, 0.10f};
    engine::Color faceColor{0.22f, 0.27f, 0.45f, 1};
    engine::Color frameColor{0.98f, 0.76f, 0.25f, 1};
    // White, as the play controller's normal tint leaves it after a drag.
    engine::Color textColor{1, 1, 1, 1};
    engine::Font font = engine::Font::bold();
    int fontSize = 46;
    // A long word shrinks no further than this (three quarters of fontSize, so
    // that it still reads as its neighbours' type) and breaks at its hyphens,
    // soft ones included, instead.
    int minFontSize = 34;
    // The check mark picture; a drawn one (MakeCheckMarkSprite) when empty.
    engine::SpritePtr checkSprite;
    float checkSize = 56;
    // How far the badge's centre sits inside the card's corner, as a share of
    // its size: most of it over the card, the rest over the gap between cards.
    float checkInset = 0.1f;
    // Board cards take drags; the hint panel's cards only show.
    bool draggable = true;
};

// Builds the card under `parent`, named `name` (board cards are named by
// their board position: "0", "1", ...). The card is active and empty.
UICard& MakeCard(engine::GameObject& parent, const std::string& name, const CardStyle& style = {});

// A white check on a disc of `disc`, `pixels` square; empty without a renderer.
engine::SpritePtr MakeCheckMarkSprite(int pixels, engine::Color disc);
