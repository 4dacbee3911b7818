// The translation file parser.
#include <cstdint>
#include <string_view>

#include "localization/TranslationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view borrows the fuzzer's buffer, which has no terminating zero, so parsing must stay
    // within size.
    TranslationFile table = TranslationFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)table.ok();
    return 0;
}
