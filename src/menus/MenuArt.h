// The pictures of the level buttons, drawn in code so the menus look finished
// without any art files: a rounded, lit tile with a darker lip below it, and
// a grey tile with a padlock for a locked level.
//
// Pixels are RGBA, 8 bits each, straight alpha, rows from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/Sprite.h"

struct TileColors {
    std::uint32_t top;      // face colour at its top edge, 0xRRGGBB
    std::uint32_t bottom;   // face colour at its bottom edge
    std::uint32_t lip;      // the darker band under the face
    std::uint32_t padlock;  // 0: no padlock
};

// A blue tile for playable levels and a slate tile with a light padlock.
TileColors PlayableTileColors();
TileColors LockedTileColors();

// A size × size square picture of the tile.
std::vector<std::uint8_t> DrawLevelTile(int size, const TileColors& colors);

// The tile as a sprite of the installed renderer, drawn when a frame first
// shows it (OnDemandTexture); empty with no renderer.
engine::SpritePtr MakeTileSprite(int size, const TileColors& colors, const char* name);
