// The application icon: a rounded coloured tile holding four picture cards of
// one group, the way a solved column looks in the game. Drawn from the emoji
// font alone, so it is deterministic and needs no other art.
#pragma once

#include "EmojiFont.h"
#include "Image.h"

// A square icon of `size` pixels; every proportion follows the size. Throws
// std::runtime_error when the font lacks one of the icon's pictures.
Image makeIcon(EmojiFont& font, int size);
