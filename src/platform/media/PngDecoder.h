// PNG files decoded into the pixels Renderer::createTexture takes, for
// loaders that decode away from the main thread. No shared state: any number
// of threads may decode at once.
//
// Only the kind the content builders write is read: 8-bit RGBA, not
// interlaced, inflated in one pass (libdeflate, several times faster than a
// streaming reader). The pixels are the file's own, with no gamma or colour
// conversion. Any other kind of PNG, a damaged file (every checksum is
// checked) or one over kMaxPngSide pixels a side decodes to nothing: the
// caller leaves such a file to the renderer's own loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

inline constexpr int kMaxPngSide = 8192;

std::optional<DecodedPicture> decodePng(const std::uint8_t* data, std::size_t size);

// The size a PNG's first 33 bytes (signature and header) give, when the file
// is of the kind read here. Its height may pass kMaxPngSide: a strip of
// pictures is never decoded whole.
struct PngSize {
    int width = 0;
    int height = 0;
};
std::optional<PngSize> readPngSize(const std::uint8_t* data, std::size_t size);

// One picture of a strip whose pictures each have an IDAT chunk of their own,
// a deflate run that ends on a full flush (the atlas builder writes them so).
// `chunk` is that whole chunk: length, type, data and checksum. Its data must
// inflate to exactly `rows` rows of `width` pixels; answered are the columns
// [x, x + w) of those rows. Empty for a damaged chunk or a bad size.
std::optional<DecodedPicture> decodePngStripChunk(const std::uint8_t* chunk, std::size_t size, int width, int rows,
                                                  int x, int w);
// The file read whole, then decoded; empty when it cannot be read.
std::optional<DecodedPicture> decodePngFile(const std::string& path);

}  // namespace engine
