// The preference file reader, and its writer on what it read.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto values = engine::PreferenceStore::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (values) {
        // What was read must read back the same after writing.
        std::string text = engine::PreferenceStore::format(*values);
        auto again = engine::PreferenceStore::parse(text, &error);
        if (!again || *again != *values) __builtin_trap();
    }
    return 0;
}
