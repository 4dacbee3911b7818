// The atlas picture decoder, on whatever a damaged or hostile file may hold.
#include <cstdint>

#include "platform/media/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)engine::decodePng(data, size);
    return 0;
}
