// The sprite registry: turns a card's name into its picture.
#pragma once

#include "platform/core/Component.h"

class ImageManager : public engine::ComponentOf<ImageManager> {};
