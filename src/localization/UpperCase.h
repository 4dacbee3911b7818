// Upper-casing of UTF-8 label text for the game's six languages.
//
// Covers ASCII, the Latin-1 letters (à..þ, ÿ) and Latin Extended-A (œ, ŀ, ...),
// which is every small letter the six languages write. Everything else, and
// bytes that are not valid UTF-8, pass through unchanged, so a damaged text is
// never lost. "ß" stays "ß": expanding it to "SS" would lengthen labels laid
// out for the translated text, and German capitals commonly keep it.
#pragma once

#include <string>
#include <string_view>

std::string ToUpperText(std::string_view text);
