// Numbers read from text exactly as std::from_chars reads them, on every
// standard library the game builds with: some read integers but not
// floating-point numbers. Integers go straight to std::from_chars; float and
// double take its general format ("-1.5e3", ".5", "inf", "nan"; no '+', no
// white space, no hexadecimal), round correctly, ignore the process's locale
// and answer the same end pointer and error codes: invalid_argument when no
// number starts the text, result_out_of_range (value untouched) when it
// overflows or underflows to zero.
#pragma once

#include <charconv>
#include <type_traits>

namespace engine {

std::from_chars_result parseFloating(const char* first, const char* last, double& value);
std::from_chars_result parseFloating(const char* first, const char* last, float& value);

template <typename Number>
std::from_chars_result fromChars(const char* first, const char* last, Number& value) {
    if constexpr (std::is_floating_point_v<Number>)
        return parseFloating(first, last, value);
    else
        return std::from_chars(first, last, value);
}

}  // namespace engine
