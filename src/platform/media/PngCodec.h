// PNG files of every kind, through libpng: the renderer's loader for the
// pictures the fast decoder (PngDecoder.h) leaves, and the encoder behind
// screenshots. No shared state: any thread may call.
//
// Reading converts whatever the file holds (palette, grey, 16-bit,
// interlaced, with or without alpha) to 8-bit RGBA with straight alpha. A
// damaged file, or one over kMaxPngSide pixels a side, reads as nothing with
// the reason in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/PngDecoder.h"

namespace engine {

std::optional<DecodedPicture> decodeAnyPng(const std::uint8_t* data, std::size_t size, std::string& error);
// The file read whole, then the fast decoder and, failing it, libpng.
std::optional<DecodedPicture> readPngFile(const std::string& path, std::string& error);

// `rgba` (rows from the top, 4 bytes a pixel) as a PNG file's bytes; empty
// with the reason in `error` when there is no picture or encoding fails.
std::optional<std::vector<std::uint8_t>> encodePng(const std::vector<std::uint8_t>& rgba, int width, int height,
                                                   std::string& error);
// The same, written to `path`; false with the reason in `error`.
bool writePngFile(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                  std::string& error);

}  // namespace engine
