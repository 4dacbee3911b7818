// The colours a picture card is drawn in, named as a player names them, and the
// rule that holds the bank's colour categories to the pictures as drawn:
//
// - every picture member of a colour category shows a good share of that
//   colour, so that a player looking at the card sees why it belongs;
// - a picture drawn mostly in one colour the bank has a category for is a
//   member of that category or avoided by it: a player would put it there.
//
// A pixel is named by the nearest of a few prototype colours of each name in
// CIELAB, so that pink reads as a light red, brown as a dark orange and white,
// grey and black as colours of little chroma told apart by their lightness.
// Nearly transparent pixels and thin dark lines (outlines, a mouth, a seam)
// are not counted; what is left counts by its area. Word cards have no picture
// and are outside this rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "CategoryBank.h"

enum class Colour { Red, Orange, Yellow, Green, Blue, Purple, Pink, Brown, Black, White, Grey, Beige };
inline constexpr int kColourCount = 12;

std::string_view colourName(Colour colour);

// The name of one opaque pixel's colour (8-bit sRGB).
Colour nameColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A picture's colours, each as its share of the counted area (0 to 1).
struct ColourShares {
    std::array<double, kColourCount> share{};      // pixels named the colour
    std::array<double, kColourCount> sure{};       // ... and no other name close
    std::array<double, kColourCount> plausible{};  // ... or nearly as close to it as to their name
    int area = 0;                                  // pixels counted

    double operator[](Colour colour) const { return share[static_cast<int>(colour)]; }
    double surely(Colour colour) const { return sure[static_cast<int>(colour)]; }
    double couldBe(Colour colour) const { return plausible[static_cast<int>(colour)]; }
    // The colour with the largest share (ties go to the first in Colour's order).
    Colour dominant() const;
    // "red 62%, green 20%, brown 9%": every colour of 5% or more, largest first.
    std::string describe() const;
};

// The colour name of every pixel of a picture of straight-alpha RGBA pixels,
// `stride` bytes a row, row after row: not counted where the pixel is nearly
// transparent or part of a thin dark line.
struct PixelName {
    bool counted = false;
    Colour nearest = Colour::Red;
    std::uint16_t plausible = 0;  // a bit for each name it could be given, `nearest` included
    bool sure = false;            // no other name comes close to `nearest`

    bool couldBe(Colour colour) const { return (plausible >> static_cast<int>(colour)) & 1; }
};
std::vector<PixelName> namePixels(const std::uint8_t* rgba, int width, int height, std::size_t stride);
// The shares of the named pixels.
ColourShares measureColours(const std::uint8_t* rgba, int width, int height, std::size_t stride);

// The bank's colour categories and the colour each one stands for. A key the
// bank lacks is a fault, so that renaming a category cannot switch its check off.
struct ColourCategory {
    std::string_view key;
    Colour colour;
};
inline constexpr std::array<ColourCategory, 10> kColourCategories = {{
    {"red_things", Colour::Red},
    {"orange_things", Colour::Orange},
    {"yellow_things", Colour::Yellow},
    {"green_things", Colour::Green},
    {"blue_things", Colour::Blue},
    {"purple_things", Colour::Purple},
    {"pink_things", Colour::Pink},
    {"brown_things", Colour::Brown},
    {"black_things", Colour::Black},
    {"white_things", Colour::White},
}};

// The colour of a category of kColourCategories; throws std::invalid_argument
// for any other key.
Colour colourOf(std::string_view key);

struct ColourFinding {
    enum Kind {
        kNotItsColour,  // a member whose picture shows too little of the colour
        kUnlisted,      // a picture mostly of the colour, neither member nor avoided
        kNoCategory,    // kColourCategories names a category the bank lacks
    };
    Kind kind;
    std::string category;
    std::string card;
    ColourShares shares;

    std::string message() const;
};

// How much of its colour a picture must show, by colour (Colour's order).
// `memberLeast`: a member shows at least this share of pixels that could be
// called the colour. Few things
// are one colour all over (a ladybird is half black spots, a fire engine has
// grey wheels and windows, a strawberry its green leaves), so a fifth is
// plenty to see why the card belongs. `crossFit`: a picture with this share
// of pixels named the colour reads as a thing of that colour, whatever else
// it shows, counting only pixels that could be called nothing else.
struct ColourRule {
    double memberLeast;
    double crossFit;
};
inline constexpr std::array<ColourRule, kColourCount> kColourRules = {{
    {0.2, 0.5},  // red
    {0.2, 0.5},  // orange
    {0.2, 0.5},  // yellow
    {0.2, 0.5},  // green
    {0.2, 0.5},  // blue
    {0.2, 0.5},  // purple
    {0.2, 0.5},  // pink
    {0.2, 0.5},  // brown
    {0.2, 0.5},  // black
    {0.2, 0.5},  // white
    {1.0, 1.0},  // grey: no category
    {1.0, 1.0},  // beige: no category
}};

// Every finding of the rule above, category by category in kColourCategories'
// order, cards in bank order. `pictures` holds the measured picture of every
// sprite by name; a picture card missing from it is not judged (the atlas
// check reports it), nor is a sprite that is no member of any category (it
// never reaches a board).
std::vector<ColourFinding> colourFindings(const CategoryBank& bank,
                                          const std::map<std::string, ColourShares>& pictures);

// How many picture members of the colour categories `pictures` holds: what the
// rule judges.
std::size_t colourPictureMembers(const CategoryBank& bank, const std::map<std::string, ColourShares>& pictures);
