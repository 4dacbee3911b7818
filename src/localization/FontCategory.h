// A font reserved for some languages, filled in the scene. The language
// manager walks its categories in order; the first whose `languages` holds the
// current language's name (exactly) gives the font of that language's texts.
#pragma once

#include <string>
#include <vector>

#include "platform/media/Font.h"

struct FontCategory {
    engine::Font font;
    std::vector<std::string> languages;
};
