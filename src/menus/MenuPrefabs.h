// Ready-made objects of the pack and level screens, for the scene builder:
// the level button template and one pack button, wired to their components.
//
// Level buttons are rounded tiles with a large white number; a locked level
// shows a grey tile with a padlock and no number. Pack buttons are white
// cards with the pack's name and its difficulty caption below it.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/media/Sprite.h"

class UILevelButton;
class UILevelButtonManager;
class UILevelPack;
class UILevelPackManager;

struct LevelButtonArt {
    engine::SpritePtr normal;  // "levelNormal"
    engine::SpritePtr locked;  // "levelLocked"
};

// The two tile pictures, `pixels` square; empty sprites with no renderer
// installed (the button then draws a plain rounded tile).
LevelButtonArt MakeLevelButtonArt(int pixels = 192);

// The level button template "LevelButton", made inactive under `parent` (null:
// a root) so that it never shows itself: the tile image (the button's
// graphic), the number label "Number" and a button whose click reaches the
// UILevelButton. `size` should match the grid's cell size.
UILevelButton& MakeLevelButtonTemplate(engine::GameObject* parent, const LevelButtonArt& art,
                                       engine::Vec2 size = {180, 180});

// Gives the grid its template and pictures.
void SetUpLevelButtons(UILevelButtonManager& grid, engine::GameObject& buttonTemplate, const LevelButtonArt& art);

// A pack button "PackButton" as the last child of `container`: a white card
// "Face" standing on a darker lip, with the name label "Name", the caption
// "Difficulty" and a chevron; its click is bound to the UILevelPack.
UILevelPack& MakePackButton(engine::GameObject& container, engine::Vec2 size = {880, 250});
