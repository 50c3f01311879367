#pragma once

#include "raster/Palette.h"
#include "tools/cardsheet/Icon.h"

#include <cstdint>
#include <vector>

// A PNG file of image, 8 bits a pixel: palette entry 0 is the see-through one, entries 1 to 16
// are palette's colours in order. The same image always gives the same bytes (zlib at its best
// compression, no time or text chunks), so the committed icons can be compared byte for byte.
std::vector<std::uint8_t> WritePng(const TIconImage& image, const TPalette16& palette);
