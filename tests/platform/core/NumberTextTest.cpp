// The game's own reader of floating-point text must answer what the standard
// one answers wherever both exist: same value to the bit, same end, same error.
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Feeds one table of texts to engine::parseFloating and to std::from_chars, as double and as
// float, and requires the same error code, the same stop position and the same value. The table
// mixes plain numbers with unfinished exponents, values too large or too small for one or both
// types, spellings of infinity and NaN, and texts that are no number. A text added to the table is
// checked in both widths. Integers have a test of their own through engine::fromChars.
const char* const kTexts[] = {
    "0",
    "-0",
    "1",
    "1.5",
    "-1.5",
    ".5",
    "5.",
    "-.5",
    "1e3",
    "1E-3",
    "1e+3",
    "2.5e",
    "2.5e+",
    "2.5ex",
    "1.5x",
    "0.1",
    "0.30000000000000004",
    "3.4028235e38",
    "3.5e38",
    "1.7976931348623157e308",
    "1e309",
    "-1e309",
    "1e-320",
    "1e-400",
    "4.9e-324",
    "1.4e-45",
    "1e-46",
    "123456789012345678901234567890",
    "inf",
    "-inf",
    "Infinity",
    "infin",
    "nan",
    "-NaN",
    "nan(123)",
    "nan(",
    "",
    "-",
    ".",
    "+1",
    " 1",
    "0x10",
    "e5",
    "--1",
    "00012.50",
    "1..2",
    "9007199254740993",
};

template <typename Number>
void expectSameAsStandard(const std::string& text) {
    // Both start at 7 because the standard reader leaves the value alone when it fails: for "" or
    // "+1" ours must still be 7 too.
    Number ours = 7, standard = 7;
    auto a = engine::parseFloating(text.data(), text.data() + text.size(), ours);
    auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // NaN equals nothing, itself included, so only its kind is checked; other values are compared
    // as bits, which tells -0 from 0.
    if (std::isnan(standard))
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else if constexpr (sizeof(Number) == 8)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(standard)) << '"' << text << '"';
    else
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(standard)) << '"' << text << '"';
}

TEST(NumberText, FloatingPointReadsAsTheStandardLibraryReadsIt) {
    for (const char* text : kTexts) {
        expectSameAsStandard<double>(text);
        expectSameAsStandard<float>(text);
    }
}

TEST(NumberText, IntegersGoToTheStandardReader) {
    std::string text = "-42x";
    int value = 0;
    auto result = engine::fromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(value, -42);
    // The three characters of "-42" are taken and the reader stops at the x.
    EXPECT_EQ(result.ptr, text.data() + 3);
}

}  // namespace
