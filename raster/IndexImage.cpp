/*
 * Stores a picture as one palette index per pixel in a single row-by-row array and paints it into
 * a bitmap through a palette. The constructor, SetPixel and FillRect each pass the index through
 * CheckedIndex before storing it, so PaintIndexImage can look colours up without a range check.
 * Single-pixel access throws outside the picture, while FillRect clips.
 */
#include "raster/IndexImage.h"

#include "raster/Bitmap.h"
#include "raster/Exception.h"
#include "raster/ImageSize.h"

#include <string>

namespace {

TPaletteIndex CheckedIndex(TPaletteIndex index) {
    if (index > 15) {
        throw Exception("palette index " + std::to_string(index) +
                        " is out of range; a 4-bit picture has indices 0 to 15");
    }
    return index;
}

} // namespace

TIndexImage::TIndexImage(int width, int height, TPaletteIndex fill)
    : width_(width), height_(height),
      indices_(CheckedPixelCount(width, height, "index image"), CheckedIndex(fill)) {}

TPaletteIndex TIndexImage::Pixel(int x, int y) const {
    CheckInside(x, y);
    // Widened before multiplying so that the offset is computed in size_t. In a picture 10 wide,
    // pixel (3, 2) is at 23.
    return indices_[static_cast<std::size_t>(y) * width_ + x];
}

void TIndexImage::SetPixel(int x, int y, TPaletteIndex index) {
    CheckInside(x, y);
    CheckedIndex(index);
    indices_[static_cast<std::size_t>(y) * width_ + x] = index;
}

void TIndexImage::FillRect(const TRect& rect, TPaletteIndex index) {
    // Checked before clipping, so a bad index throws even when rect misses the picture entirely.
    CheckedIndex(index);
    const TRect clipped = Intersect(rect, Bounds());
    for (int y = clipped.Top; y < clipped.Bottom; ++y) {
        for (int x = clipped.Left; x < clipped.Right; ++x) {
            indices_[static_cast<std::size_t>(y) * width_ + x] = index;
        }
    }
}

void TIndexImage::CheckInside(int x, int y) const {
    if (!Bounds().Contains(x, y)) {
        throw Exception("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") lies outside the " + std::to_string(width_) + " x " +
                        std::to_string(height_) + " index image");
    }
}

void PaintIndexImage(const TIndexImage& image, const TPalette16& palette, TBitmap& bitmap) {
    // Both loops run over the image's size alone, so a smaller bitmap would be written past its
    // end without this check.
    if (bitmap.Width() != image.Width() || bitmap.Height() != image.Height()) {
        throw Exception("cannot paint a " + std::to_string(image.Width()) + " x " +
                        std::to_string(image.Height()) + " index image into a " +
                        std::to_string(bitmap.Width()) + " x " + std::to_string(bitmap.Height()) +
                        " bitmap");
    }
    for (int y = 0; y < image.Height(); ++y) {
        TPixel* row = bitmap.ScanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            row[x] = palette[image.Indices()[static_cast<std::size_t>(y) * image.Width() + x]];
        }
    }
}
