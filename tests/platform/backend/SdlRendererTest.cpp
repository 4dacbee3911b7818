// The SDL renderer drawing into memory: no display needed.
#include "platform/backend/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/media/Media.h"

using namespace engine;
using engine::sdl::SdlRenderer;

namespace {

// A copy of the picture as four bytes per pixel, red, green, blue and alpha, with the top row
// first and no padding between rows.
struct Pixels {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // x from the left, y from the bottom, as the game counts.
    std::array<int, 4> at(int x, int y) const {
        // Turns the bottom-up y into a top-down row: with h = 300, y = 0 reads row 299. Nothing
        // checks the range, so callers keep x below w and y below h. The cast comes first so that
        // the whole index is computed as size_t.
        const std::uint8_t* p = &rgba[(std::size_t(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// What the renderer's drawing area holds now, without drawing anything again.
Pixels screen(SdlRenderer& r) {
    Pixels p;
    p.w = r.outputWidth();
    p.h = r.outputHeight();
    // The buffer needs its full size before the read, as SDL writes straight into it with a pitch
    // of w * 4 bytes.
    p.rgba.assign(std::size_t(p.w) * p.h * 4, 0);
    SDL_RenderReadPixels(r.handle(), nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.w * 4);
    return p;
}

std::unique_ptr<SdlRenderer> offscreen(int w = 200, int h = 300) {
    std::string error;
    auto r = SdlRenderer::offscreen(w, h, error);
    // EXPECT and not ASSERT, because the fatal form only compiles in functions that return void.
    // The renderer's own error text goes into the failure message.
    EXPECT_TRUE(r) << error;
    return r;
}

// A test picture in which a small shift shows: squares of 4 texels alternate, while green grows
// with x and blue with y. At size 32, texel (5, 0) is in a dark square, since 5 / 4 + 0 = 1, and
// its green is 5 * 255 / 32 = 39.
TexturePtr checker(Renderer& r, int size) {
    std::vector<std::uint8_t> px(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &px[(std::size_t(y) * size + x) * 4];
            bool dark = ((x / 4) + (y / 4)) % 2;
            p[0] = dark ? 30 : 220;
            p[1] = std::uint8_t(x * 255 / size);
            p[2] = std::uint8_t(y * 255 / size);
            // The two left columns are half transparent, so drawing them again over an earlier
            // copy would give a different colour.
            p[3] = x < 2 ? 128 : 255;
        }
    return r.createTexture(size, size, px.data());
}

}  // namespace

TEST(SdlRenderer, DrawsInBottomLeftPixelsAndClips) {
    auto r = offscreen();
    r->beginFrame(Color{0, 0, 0, 1});
    r->fillRect({0, 0, 10, 20}, Color{1, 0, 0, 1});
    r->pushClip({100, 100, 50, 50});
    // Covers the whole picture, so whatever stays black outside 100 to 149 in either direction was
    // kept out by the clip.
    r->fillRect({0, 0, 200, 300}, Color{0, 0, 1, 1});
    r->popClip();
    r->endFrame();
    Pixels p = screen(*r);
    EXPECT_EQ(p.at(0, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(p.at(9, 19), (std::array<int, 4>{255, 0, 0, 255}));
    // Rects include their lower edge and exclude the upper one: width 10 from x = 0 fills 0 to 9,
    // and height 20 fills rows 0 to 19.
    EXPECT_EQ(p.at(10, 0), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(p.at(0, 20), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(p.at(120, 120), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(p.at(99, 120), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(p.at(120, 150), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST(SdlRenderer, RoundedCornersAreCutAndSmooth) {
    auto r = offscreen();
    r->beginFrame(Color{0, 0, 0, 1});
    // The rect covers x 20 to 119 and y 20 to 99, with a corner radius of 20. The centre of pixel
    // (20, 20) lies about 27.6 from the arc's centre at (40, 40), so it is well outside.
    r->fillRect({20, 20, 100, 80}, Color{1, 1, 1, 1}, 20);
    r->endFrame();
    Pixels p = screen(*r);
    EXPECT_EQ(p.at(20, 20)[0], 0);  // the very corner is outside
    EXPECT_EQ(p.at(119, 99)[0], 0);
    EXPECT_EQ(p.at(70, 60)[0], 255);  // the middle and the straight edges are in
    EXPECT_EQ(p.at(20, 60)[0], 255);
    EXPECT_EQ(p.at(70, 99)[0], 255);
    // On the arc some pixels are partly covered.
    int partial = 0;
    // These 20 x 20 pixels are the square that holds the lower-left arc. A hard-edged corner would
    // give only 0 and 255 here.
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            if (int v = p.at(x, y)[0]; v > 0 && v < 255) ++partial;
    EXPECT_GT(partial, 10);
}

TEST(SdlRenderer, TexturesAreTintedAndTranslucentFillsBlend) {
    auto r = offscreen();
    std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    TexturePtr t = r->createTexture(4, 4, white.data());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    r->beginFrame(Color{0, 0, 0, 1});
    // The tint multiplies the texels, so white becomes (255, about 128, 0).
    r->drawTexture(*t, {0, 0, 4, 4}, {0, 0, 40, 40}, Color{1, 0.5f, 0, 1});
    r->fillRect({100, 0, 40, 40}, Color{1, 1, 1, 0.5f});
    r->endFrame();
    Pixels p = screen(*r);
    auto tinted = p.at(20, 20);
    EXPECT_EQ(tinted[0], 255);
    EXPECT_NEAR(tinted[1], 128, 2);
    EXPECT_EQ(tinted[2], 0);
    // Half-transparent white over black is 0.5 * 255 = 127.5; the margin of 2 allows for rounding
    // either way.
    EXPECT_NEAR(p.at(120, 20)[0], 128, 2);
    // Textures that cannot be made come back as null, for an empty size as well as for a file that
    // is not there.
    EXPECT_EQ(r->createTexture(0, 4, white.data()), nullptr);
    EXPECT_EQ(r->loadTexture("/nonexistent/picture.png"), nullptr);
}

TEST(SdlRenderer, NineSlicePiecesMeetWithoutGaps) {
    auto r = offscreen();
    std::vector<std::uint8_t> white(12 * 12 * 4, 255);
    TexturePtr t = r->createTexture(12, 12, white.data());
    r->beginFrame(Color{0, 0, 0, 1});
    // The target runs from 10.6 to 61.3 across and from 10.3 to 50.9 up, so its edges fall between
    // whole pixels, where separately rounded pieces could drift apart.
    r->drawNineSlice(*t, {0, 0, 12, 12}, {4, 4, 4, 4}, 0.7f, {10.6f, 10.3f, 50.7f, 40.6f}, Color::white());
    r->endFrame();
    Pixels p = screen(*r);
    int gaps = 0;
    // The scan stays inside the outer edges, whose pixels may be partly covered. The picture is
    // solid white, so any other value in here comes from a seam.
    for (int y = 12; y < 50; ++y)
        for (int x = 12; x < 60; ++x)
            if (p.at(x, y)[0] != 255) ++gaps;
    EXPECT_EQ(gaps, 0);
}

TEST(SdlRenderer, TextIsMeasuredAndDrawnInItsColour) {
    auto r = offscreen(400, 100);
    Vec2 small = r->measureText(Font::defaultFont(), 20, "Brücke");
    Vec2 big = r->measureText(Font::defaultFont(), 40, "Brücke");
    ASSERT_GT(small.x, 0);
    // Twice the font size need not give exactly twice the width, so the check only asks for
    // clearly more than half as much again.
    EXPECT_GT(big.x, small.x * 1.5f);
    EXPECT_GT(big.y, small.y);
    EXPECT_EQ(r->measureText(Font::defaultFont(), 20, "").x, 0);

    r->beginFrame(Color{0, 0, 0, 1});
    r->drawText(Font::defaultFont(), 40, "Brücke", {10, 10}, Color{0, 1, 0, 1});
    r->endFrame();
    Pixels p = screen(*r);
    int green = 0, other = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            auto c = p.at(x, y);
            // Nearly full green counts as solid ink. Softened edge pixels fall in neither count,
            // but red or blue above 40 anywhere is a wrong colour.
            if (c[1] > 200 && c[0] < 40) ++green;
            if (c[0] > 40 || c[2] > 40) ++other;
            if (c[1] > 0) {
                // Every inked pixel lies in the measured box above the origin.
                EXPECT_GE(x, 9);
                // The text starts at x = 10, so this is its right end, 10 + big.x, plus one pixel
                // of slack. The other three limits allow the same single pixel.
                EXPECT_LE(x, 11 + big.x);
                EXPECT_GE(y, 9);
                EXPECT_LE(y, 11 + big.y);
            }
        }
    EXPECT_GT(green, 50);
    EXPECT_EQ(other, 0);
}

TEST(SdlRenderer, ReadPixelsGivesTheFrameLastEnded) {
    auto r = offscreen(50, 40);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Before the first endFrame there is no finished frame, and the call says so instead of
    // handing out an empty picture.
    EXPECT_FALSE(r->readPixels(rgba, w, h));
    r->beginFrame(Color{0, 0, 1, 1});
    r->fillRect({0, 0, 5, 5}, Color{1, 0, 0, 1});
    r->endFrame();
    ASSERT_TRUE(r->readPixels(rgba, w, h));
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 40);
    // Rows come from the top: the red square sits at the start of the last row.
    const std::uint8_t* bottomLeft = &rgba[std::size_t(h - 1) * w * 4];
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(rgba[0], 0);
    EXPECT_EQ(rgba[2], 255);
}

// Frames drawn one after the other, only their changes redrawn, must look
// exactly like each frame drawn whole.
TEST(SdlRenderer, RedrawingOnlyTheChangesGivesTheWholePicture) {
    auto incremental = offscreen();
    // An SDL texture belongs to the renderer that made it, so each renderer gets its own copy of
    // the same picture.
    TexturePtr tex = checker(*incremental, 32);
    ASSERT_TRUE(tex);

    using Frame = std::function<void(Renderer&, const Texture&)>;
    // Builds a drawing function for one frame. Its arguments are captured by value, since the
    // function runs long after this call returns; word is only a pointer, which is fine for string
    // literals.
    auto scene = [](float cardX, float cardY, bool overlay, bool clipList, const char* word) -> Frame {
        return [=](Renderer& r, const Texture& t) {
            r.fillRect({0, 0, 200, 300}, Color::rgb255(40, 44, 60));
            for (int i = 0; i < 6; ++i) {
                // A grid of three columns and two rows. The divisions are whole-number ones: i = 4
                // gives column 1, row 1, so x = 72 and y = 90.
                float x = 10 + (i % 3) * 62.f, y = 160 - (i / 3) * 70.f;
                r.fillRect({x, y, 56, 64}, Color::rgb255(250, 248, 240), 8);
                r.drawTexture(t, {0, 0, 32, 32}, {x + 8.5f, y + 12.25f, 40.3f, 40.3f}, Color::white());
            }
            if (clipList) {
                r.pushClip({10, 10, 180, 60});
                // The four bars reach past the clip on all sides, from x = 5 to 200 and y = 5 to
                // 85, so a partial redraw must still honour the clip.
                for (int i = 0; i < 4; ++i) r.fillRect({5.f + i * 50, 5, 45, 80}, Color{0.2f, 0.6f, 1, 1}, 6);
                r.popClip();
            }
            r.drawText(Font::defaultFont(), 18, word, {12, 240}, Color::white());
            // A translucent shadow: blended a second time over leftovers of the last frame, it
            // would come out too dark.
            r.fillRect({cardX + 4, cardY - 5, 56, 64}, Color{0, 0, 0, 0.3f}, 8);
            r.fillRect({cardX, cardY, 56, 64}, Color::rgb255(250, 248, 240), 8);
            r.drawTexture(t, {0, 0, 32, 32}, {cardX + 8.3f, cardY + 12.7f, 40, 40}, Color{1, 0.8f, 0.8f, 1});
            if (overlay) r.fillRect({0, 0, 200, 300}, Color{0, 0, 0, 0.5f});
        };
    };
    // Each step changes something else: a move by fractions of a pixel, a far jump, the list going
    // away, a new word, then an overlay over everything coming and going. In the last one the card
    // runs past the right edge, as 150.6 + 56 is more than 200.
    const Frame frames[] = {
        scene(20, 20, false, true, "pomme"),   scene(23.5f, 27.25f, false, true, "pomme"),
        scene(90, 120, false, true, "pomme"),  scene(90, 120, false, false, "pomme"),
        scene(91, 121, false, false, "Wolke"), scene(91, 121, true, false, "Wolke"),
        scene(91, 121, false, true, "Wolke"),  scene(150.6f, 230.2f, false, true, "sol"),
    };
    int index = 0;
    for (const Frame& frame : frames) {
        incremental->beginFrame(Color{0, 0, 0, 1});
        frame(*incremental, *tex);
        incremental->endFrame();

        // A new renderer has no earlier frame to build on, so it must draw everything. That makes
        // it the reference.
        auto whole = offscreen();
        TexturePtr wholeTex = checker(*whole, 32);
        whole->beginFrame(Color{0, 0, 0, 1});
        frame(*whole, *wholeTex);
        whole->endFrame();

        Pixels a = screen(*incremental), b = screen(*whole);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
                if (a.at(x, y) != b.at(x, y) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differing, 0) << "frame " << index << ", first at " << firstX << "," << firstY;
        ++index;
    }
}
