// The picture atlas: every sprite of the list drawn into a square cell of its
// own, the cells stacked in list order into one strip a cell wide
// (writePngStrip), so that the game decodes and keeps only the pictures a
// screen shows instead of one page of them all.
//
// The index written beside the strip lists the sprites in the same order; a
// sprite's position in that list is its index in the atlas. "at" and "bytes"
// say where the sprite's own compressed rows lie in the PNG file:
//   {"name":"ImgBasePack","cell":128,
//    "sprites":[{"name":..,"x":..,"y":..,"w":..,"h":..,"at":..,"bytes":..},...]}
#pragma once

#include <string>
#include <vector>

#include "EmojiFont.h"
#include "Image.h"
#include "SpriteList.h"

struct AtlasOptions {
    std::string name = "ImgBasePack";
    int cell = 128;
};

struct Atlas {
    std::vector<Image> pictures;  // one cell-sized picture per sprite, in list order
    std::vector<Rect> cells;      // where each picture sits on the strip
};

// Draws every sprite into its cell. A sprite the font cannot draw is not
// skipped: the whole list is checked, then std::runtime_error names every
// such sprite with its line.
Atlas buildAtlas(const std::vector<SpriteEntry>& sprites, EmojiFont& font, const AtlasOptions& options,
                 const std::string& listPath);

// The index as described above, one sprite per line so that changes diff well;
// `spans` are what writePngStrip answered for the atlas's pictures.
std::string atlasIndexJson(const std::vector<SpriteEntry>& sprites, const Atlas& atlas, const AtlasOptions& options,
                           const std::vector<PngChunkSpan>& spans);

// Fits one glyph picture into a cell-sized square: pixel for pixel when its
// visible part fits the centred square (true for the emoji font at 128), else
// scaled down as a whole so that pictures keep their sizes relative to each other.
Image fitToCell(const Image& glyph, int cell);
