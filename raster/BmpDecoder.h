#pragma once

#include "raster/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Decodes a Windows bitmap file: the 12-byte core header or a 40, 52, 56, 108 or 124-byte info
// header; 1, 4 and 8 bits per pixel through a colour table, 16 and 32 bits with default or
// given bit masks, 24 bits; uncompressed, bit fields, and bottom-up RLE8 and RLE4. Every pixel
// of the result comes from the file: a picture whose data leaves any pixel undefined (short
// data, an early end of line or of bitmap, a delta that skips pixels) is refused, as is a colour
// index past the colour table or a run past its row. Colour-space fields, alpha and resolutions
// are not applied. Throws Exception naming the field at fault and its offset, counted from
// `base`; nothing of the picture's size is allocated before the headers have been checked,
// and a picture of more than maxPixels pixels is refused.
std::unique_ptr<TBitmap> DecodeBmp(std::span<const std::uint8_t> file, std::int64_t maxPixels,
                                   std::size_t base = 0);
