#pragma once

#include "raster/Bitmap.h"
#include "raster/BmpFields.h"
#include "raster/BmpHeader.h"

// Decodes the RLE8 or RLE4 data of a bottom-up bitmap whose header has been checked into
// bitmap, which has the header's size. The runs must define every pixel in order: a run past
// its row, an end of line before the row is full, a delta (which skips pixels), an end of
// bitmap before the last pixel, or data that ends before it, is refused with its offset.
void DecodeRunLength(const TBmpBytes& file, const TBmpHeader& header, TBitmap& bitmap);
