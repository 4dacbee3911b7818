// Upper-casing of label texts in the six languages, UTF-8 kept intact.
#include "localization/UpperCase.h"

#include <gtest/gtest.h>

namespace {

struct UpperCase {
    const char* in;
    const char* out;
};

const UpperCase kCases[] = {
    {"play", "PLAY"},
    {"Réglages à côté", "RÉGLAGES À CÔTÉ"},
    {"größe", "GRÖßE"},  // ß keeps its form
    {"niño, coração, perché", "NIÑO, CORAÇÃO, PERCHÉ"},
    {"œuvre, ÿ", "ŒUVRE, Ÿ"},
    {"déjà 2 × 3 ÷ 1", "DÉJÀ 2 × 3 ÷ 1"},  // signs are not letters
    {"ŀl ı", "ĿL I"},
    {"emoji 😀 and €", "EMOJI 😀 AND €"},
    {"line\none", "LINE\nONE"},
    // A damaged byte stays as it was; the letters around it still change.
    {"a\xC3"
     "b\xFF"
     "c\xC3",
     "A\xC3"
     "B\xFF"
     "C\xC3"},
    {"", ""},
};

}  // namespace

TEST(UpperCaseTest, SixLanguagesLetters) {
    for (const auto& c : kCases) EXPECT_EQ(ToUpperText(c.in), c.out) << "input: " << c.in;
}
