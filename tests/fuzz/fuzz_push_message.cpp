// The push inbox's message reader.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/system/PushService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A thrown std::exception is an accepted refusal of the input; any other exception escapes and
    // ends the run.
    try {
        (void)engine::push::parseMessage(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {}
    return 0;
}
