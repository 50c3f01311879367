#pragma once

#include "raster/Palette.h"
#include "tools/cardsheet/Icon.h"

#include <cstdint>
#include <span>
#include <vector>

// A Windows icon file holding each image at 4 bits per pixel in palette, with its see-through
// mask. Throws Exception for no images or an image outside 1 to 256 pixels a side.
std::vector<std::uint8_t> WriteIco4(std::span<const TIconImage> images, const TPalette16& palette);
