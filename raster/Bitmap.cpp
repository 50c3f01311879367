/*
 * Creates bitmaps and gives access to single pixels that throws Exception for any coordinate
 * outside the bitmap, before the row-major index, computed in size_t, is used.
 */
#include "raster/Bitmap.h"

#include "raster/Exception.h"
#include "raster/ImageSize.h"

#include <string>

TBitmap::TBitmap() : canvas_(*this) {}

TBitmap::TBitmap(int width, int height)
    : width_(width), height_(height),
      pixels_(CheckedPixelCount(width, height, "bitmap"), PixelWhite), canvas_(*this) {}

TPixel TBitmap::Pixel(int x, int y) const {
    CheckInside(x, y);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TPixel pixel) {
    CheckInside(x, y);
    // Clearing the top byte keeps the rule TPixel states: 0xFF123456 is stored as 0x00123456.
    pixels_[static_cast<std::size_t>(y) * width_ + x] = pixel & 0x00FFFFFF;
}

void TBitmap::CheckInside(int x, int y) const {
    if (!Bounds().Contains(x, y)) {
        throw Exception("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") lies outside the " + std::to_string(width_) + " x " +
                        std::to_string(height_) + " bitmap");
    }
}
