// A small RGBA picture for the content builders, and the few operations the
// atlas and the icon need: copy, resample with a proper filter, composite, and
// save as PNG.
//
// Pixels are 8-bit premultiplied RGBA (what FreeType hands out for colour
// glyphs), so filtering and compositing never darken edges. Saving converts to
// the straight alpha that PNG stores, and gives every fully transparent pixel
// the colour of its nearest visible neighbour so that linear filtering in the
// game does not pull a dark fringe into the edges. Every operation is
// deterministic: the same input gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // premultiplied, row after row, no gaps

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle holding every pixel with alpha above zero; empty
// (w == 0) for a fully transparent picture.
Rect opaqueBounds(const Image& image);

// Copies `area` of src to (dx, dy) of dst, pixel for pixel.
void copyArea(const Image& src, Rect area, Image& dst, int dx, int dy);

// Scales `area` of src uniformly to fit a box of `box` × `box` pixels, centres
// it there, and draws it into dst at (dx, dy) with a Catmull-Rom filter that
// widens when shrinking (no aliasing) and never rings past the valid range.
void drawScaled(const Image& src, Rect area, Image& dst, int dx, int dy, double box);

// Draws src over dst (premultiplied "over"), src's top left at (dx, dy).
void composite(const Image& src, Image& dst, int dx, int dy);

// Draws one premultiplied pixel over dst's pixel at (x, y), if it lies inside.
void blendPixel(Image& dst, int x, int y, const uint8_t rgba[4]);

// Writes the picture as 8-bit straight-alpha RGBA PNG, through a temporary file
// renamed into place. Rows are stored unfiltered: for pictures on a transparent
// ground that gives both the smallest file and the fastest decoding (the game
// decodes its pictures as it shows them). Fully transparent pixels up to three pixels away from a
// visible one take the average colour of their visible neighbours (alpha stays
// zero). Throws std::runtime_error on failure.
void writePng(const Image& image, const std::string& path);

// Where one picture's compressed rows lie in a file written by writePngStrip.
struct PngChunkSpan {
    size_t offset = 0;  // first byte of the chunk's data, behind its length and type
    size_t bytes = 0;   // length of the data, without the checksum after it
};

// Writes equally wide pictures stacked top to bottom as one 8-bit RGBA PNG,
// prepared as writePng prepares a picture (each one on its own, so no colour
// bleeds from one into the next). The file is an ordinary PNG, and more:
// the rows of each picture are one IDAT chunk of their own, unfiltered, whose
// deflate data ends on a full flush. Such a chunk starts on a byte boundary
// and refers back to nothing before it, so a reader inflates one picture
// without the others by appending an empty final block (bytes 03 00). The
// zlib header and the stream's end sit in chunks of their own. Answers each
// picture's chunk in order. Throws std::runtime_error on failure.
std::vector<PngChunkSpan> writePngStrip(const std::vector<Image>& pictures, const std::string& path);
