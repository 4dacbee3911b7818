// The preference file reader, and its writer on what it read.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/PreferenceStore.h"

namespace {

// A float preference of NaN reads back as NaN, which never compares equal to itself.
bool readsBackTheSame(const engine::PreferenceStore::Values& a, const engine::PreferenceStore::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index()) return false;
        const float* x = std::get_if<float>(&i->second);
        const float* y = std::get_if<float>(&j->second);
        if (x && std::isnan(*x) && std::isnan(*y)) continue;
        if (i->second != j->second) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto values = engine::PreferenceStore::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (values) {
        // What was read must read back the same after writing.
        std::string text = engine::PreferenceStore::format(*values);
        auto again = engine::PreferenceStore::parse(text, &error);
        if (!again || !readsBackTheSame(*again, *values)) __builtin_trap();
    }
    return 0;
}
