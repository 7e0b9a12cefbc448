#pragma once
// The pictures of the picture-source tiles and of the media guidance
// screens, embedded in this library (drawn from the application's icon set
// by tools/mediapictures). Each document is read once and shared.

#include "widgets/buttons/TileButtons.h"

namespace mediapictures {

// name: the file name without ".svg" ("tile_usb", "guide_card", ...);
// a name that is not embedded gives the tiles' placeholder picture.
TSvgDocument picture(const char* name);

} // namespace mediapictures
