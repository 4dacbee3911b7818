// The progress file reader: bzip2 stream, then the tagged bytes of the tree.
#include <cstdint>
#include <span>

#include "data/ProgressFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::JsonNode tree = decodeProgressFile(std::span<const std::uint8_t>(data, size));
        // Whatever reads must write again.
        (void)encodeProgressFile(tree);
    } catch (const ProgressFormatError&) {}
    // The uncompressed form alone, too: most inputs never get past bzip2.
    try {
        engine::JsonNode tree = deserializeProgress(std::span<const std::uint8_t>(data, size));
        (void)serializeProgress(tree);
    } catch (const ProgressFormatError&) {}
    return 0;
}
