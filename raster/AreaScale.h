#pragma once

#include "raster/Bitmap.h"

#include <cstddef>

// Places a bitmap's pixels on a grid of finer pixels (a screen's device pixels), `scale` of them
// to a bitmap pixel along each axis, with `scale` above 1 and not a whole number. Every bitmap
// pixel covers the same area, scale x scale device pixels; a device pixel that an edge between
// bitmap pixels crosses shows the bitmap pixels it touches mixed by the share of its area each
// covers, and every other device pixel shows its bitmap pixel's colour exactly. So an edge is
// softened across one device pixel at most, where nearest-neighbour scaling would give some
// bitmap pixels one device pixel and others two.
struct TAreaScale {
    double Scale = 1;
    // Where the bitmap's top-left corner lies on the device grid, in device pixels.
    double OriginX = 0;
    double OriginY = 0;
};

// Fills `device` (a rectangle of the device grid) into `to`, whose rows are `stride` pixels
// apart, from the pixels of `from` inside `shown` alone: device pixels beyond its edge repeat
// its outermost pixels. Every pixel written
// has its top byte set, so a buffer that reads that byte as alpha sees it opaque.
void ScaleByArea(const TBitmap& from, const TRect& shown, const TAreaScale& placement,
                 const TRect& device, TPixel* to, std::ptrdiff_t stride);
