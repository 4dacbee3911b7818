// ASCII case folding, for keys, language tags and words of a file format:
// only 'A' to 'Z' change, so UTF-8 text passes through unharmed and the
// result never depends on the machine's locale.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

}  // namespace engine
