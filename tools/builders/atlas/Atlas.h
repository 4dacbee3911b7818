// The picture atlas: every sprite of the list in one page of square cells, in
// list order, row after row, with a transparent gap between cells so that
// linear filtering of one picture never picks up its neighbour.
//
// The index written beside the page lists the sprites in the same order; a
// sprite's position in that list is its index in the atlas:
//   {"name":"ImgBasePack","cell":128,"sprites":[{"name":..,"x":..,"y":..,"w":..,"h":..},...]}
#pragma once

#include <string>
#include <vector>

#include "EmojiFont.h"
#include "Image.h"
#include "SpriteList.h"

struct AtlasOptions {
    std::string name = "ImgBasePack";
    int cell = 128;
    int gap = 2;
    int maxSide = 8192;  // what every renderer the game uses accepts as a texture
};

struct Atlas {
    Image page;
    std::vector<Rect> cells;  // one per sprite, in list order
};

// Draws every sprite into its cell. A sprite the font cannot draw is not
// skipped: the whole list is checked, then std::runtime_error names every
// such sprite with its line.
Atlas buildAtlas(const std::vector<SpriteEntry>& sprites, EmojiFont& font, const AtlasOptions& options,
                 const std::string& listPath);

// The index as described above, one sprite per line so that changes diff well.
std::string atlasIndexJson(const std::vector<SpriteEntry>& sprites, const Atlas& atlas, const AtlasOptions& options);

// Fits one glyph picture into a cell-sized square: pixel for pixel when its
// visible part fits the centred square (true for the emoji font at 128), else
// scaled down as a whole so that pictures keep their sizes relative to each other.
Image fitToCell(const Image& glyph, int cell);
