#pragma once

#include "raster/Palette.h"
#include "raster/Rect.h"

#include <cstdint>
#include <vector>

class TBitmap;

// A picture of palette indices, top row first: what a 4-bit picture holds before it is
// stored or shown. Every index is below 16.
class TIndexImage {
public:
    TIndexImage() = default;
    // Throws Exception for a negative or oversized size, or a fill index above 15.
    TIndexImage(int width, int height, TPaletteIndex fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect Bounds() const { return TRect{0, 0, width_, height_}; }

    // Both throw Exception for a point outside the picture; SetPixel also for an index above 15.
    TPaletteIndex Pixel(int x, int y) const;
    void SetPixel(int x, int y, TPaletteIndex index);
    // Sets every pixel of rect that lies inside the picture.
    void FillRect(const TRect& rect, TPaletteIndex index);

    const std::vector<TPaletteIndex>& Indices() const { return indices_; }

    bool operator==(const TIndexImage&) const = default;

private:
    void CheckInside(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<TPaletteIndex> indices_;
};

// Paints image into bitmap, each index looked up in palette. Throws Exception unless both
// have the same size.
void PaintIndexImage(const TIndexImage& image, const TPalette16& palette, TBitmap& bitmap);
