// The colour names the bank's colour rule gives pictures: small synthetic
// pictures in the colours the emoji font draws with, each with what a player
// would call it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "packgen/PictureColours.h"

namespace {

constexpr int kSide = 64;

struct Picture {
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(kSide * kSide * 4, 0);

    void put(int x, int y, std::uint32_t rgb, std::uint8_t alpha = 255) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
        p[0] = (rgb >> 16) & 0xFF;
        p[1] = (rgb >> 8) & 0xFF;
        p[2] = rgb & 0xFF;
        p[3] = alpha;
    }
    // A disc, and optionally a ring of `outline` pixels around it.
    void disc(int cx, int cy, int r, std::uint32_t rgb, int outline = 0, std::uint32_t line = 0) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 <= r * r)
                    put(x, y, rgb);
                else if (d2 <= (r + outline) * (r + outline))
                    put(x, y, line);
            }
    }
    void box(int x0, int y0, int w, int h, std::uint32_t rgb, std::uint8_t alpha = 255) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) put(x, y, rgb, alpha);
    }
    ColourShares measure() const { return measureColours(rgba.data(), kSide, kSide, kSide * 4); }
};

struct PictureCase {
    std::string name;
    std::function<void(Picture&)> draw;
    std::optional<Colour> dominant;     // none where two names are as likely
    std::vector<Colour> substantially;  // each could be called so over at least a fifth
    std::vector<Colour> surelyMostly;   // each surely so over at least half
    std::vector<Colour> hardlyAny;      // each under a twentieth, even as a plausible name
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class PictureColours : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureColours, NamesThePictureAsAPlayerWould) {
    const PictureCase& c = GetParam();
    Picture picture;
    c.draw(picture);
    const ColourShares shares = picture.measure();
    SCOPED_TRACE(shares.describe());
    ASSERT_GT(shares.area, 0);
    if (c.dominant) {
        EXPECT_EQ(colourName(shares.dominant()), colourName(*c.dominant));
    }
    for (Colour colour : c.substantially) EXPECT_GE(shares.couldBe(colour), 0.2) << colourName(colour);
    for (Colour colour : c.surelyMostly) EXPECT_GE(shares.surely(colour), 0.5) << colourName(colour);
    for (Colour colour : c.hardlyAny) EXPECT_LT(shares.couldBe(colour), 0.05) << colourName(colour);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureColours,
                         testing::Values(
                             // The outline is thin and dark: it does not make the apple black.
                             PictureCase{"RedAppleWithOutlineAndLeaf",
                                         [](Picture& p) {
                                             p.disc(32, 36, 22, 0xF84838, 2, 0x2C2C2C);
                                             p.box(30, 6, 8, 6, 0x78B848);
                                         },
                                         Colour::Red,
                                         {Colour::Red},
                                         {Colour::Red},
                                         {Colour::Black, Colour::Blue, Colour::Pink}},
                             // A light, soft red is pink, not red.
                             PictureCase{"LightPink",
                                         [](Picture& p) { p.disc(32, 32, 24, 0xFCBCDC); },
                                         Colour::Pink,
                                         {Colour::Pink},
                                         {Colour::Pink},
                                         {Colour::Red, Colour::Purple}},
                             // The font's dark reddish brown: a bear, a monkey.
                             PictureCase{"DarkBrown",
                                         [](Picture& p) { p.disc(32, 32, 24, 0x885858); },
                                         Colour::Brown,
                                         {Colour::Brown},
                                         {Colour::Brown},
                                         {Colour::Red, Colour::Pink, Colour::Orange}},
                             // The golden crust of a loaf could be brown or orange, and is surely neither.
                             PictureCase{"GoldenCrust",
                                         [](Picture& p) { p.disc(32, 32, 24, 0xE47C14); },
                                         Colour::Orange,
                                         {Colour::Orange, Colour::Brown},
                                         {},
                                         {Colour::Green, Colour::Blue}},
                             // The vermilion of the font's apples and foxes: red or orange.
                             PictureCase{"Vermilion",
                                         [](Picture& p) { p.disc(32, 32, 24, 0xFC5414); },
                                         std::nullopt,
                                         {Colour::Red, Colour::Orange},
                                         {},
                                         {Colour::Pink, Colour::Brown}},
                             // White on a transparent ground: the ground does not count.
                             PictureCase{"WhiteOnTransparent",
                                         [](Picture& p) { p.disc(32, 32, 12, 0xF8F8F8); },
                                         Colour::White,
                                         {Colour::White},
                                         {Colour::White},
                                         {Colour::Black, Colour::Grey}},
                             // The font's black is a dark grey; a large area of it is black.
                             PictureCase{"BlackFill",
                                         [](Picture& p) { p.box(8, 8, 48, 48, 0x4C4C4C); },
                                         Colour::Black,
                                         {Colour::Black},
                                         {Colour::Black},
                                         {Colour::White}},
                             // Near-transparent glow around a small green leaf does not count.
                             PictureCase{"GlowIgnored",
                                         [](Picture& p) {
                                             p.box(0, 0, kSide, kSide, 0x2196F3, 60);
                                             p.box(24, 24, 16, 16, 0x08A848);
                                         },
                                         Colour::Green,
                                         {Colour::Green},
                                         {Colour::Green},
                                         {Colour::Blue}},
                             // Pale sky blue is blue, not white.
                             PictureCase{"PaleBlueShirt",
                                         [](Picture& p) { p.box(12, 12, 40, 40, 0xB4E4EC); },
                                         Colour::Blue,
                                         {Colour::Blue},
                                         {},
                                         {Colour::Green}},
                             // Peach skin is beige, which no category stands for.
                             PictureCase{"PeachSkin",
                                         [](Picture& p) { p.disc(32, 32, 24, 0xFCD4B4); },
                                         Colour::Beige,
                                         {Colour::Beige},
                                         {},
                                         {Colour::Pink, Colour::Red}}),
                         [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(PictureColoursEdges, ThinDarkLinesAloneCountForNothing) {
    Picture picture;
    for (int x = 4; x < 60; ++x) picture.put(x, 32, 0x2C2C2C);
    picture.box(10, 10, 40, 2, 0x000000);
    const ColourShares shares = picture.measure();
    EXPECT_EQ(shares.area, 0);
    EXPECT_EQ(shares.describe(), "nothing visible");
}

}  // namespace
