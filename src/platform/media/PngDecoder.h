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
// The file read whole, then decoded; empty when it cannot be read.
std::optional<DecodedPicture> decodePngFile(const std::string& path);

}  // namespace engine
