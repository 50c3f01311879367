#pragma once

#include "raster/Canvas.h"
#include "raster/Rect.h"

#include <cstdint>
#include <vector>

// A pixel is 0x00RRGGBB; the top byte is always zero.
using TPixel = std::uint32_t;

inline constexpr TPixel PixelWhite = 0x00FFFFFF;

constexpr TPixel MakePixel(int red, int green, int blue) {
    return (static_cast<TPixel>(red & 0xFF) << 16) | (static_cast<TPixel>(green & 0xFF) << 8) |
           static_cast<TPixel>(blue & 0xFF);
}

// 32-bit pixels in one flat row-major buffer, top row first. A new bitmap is white.
// It owns its drawing surface, which refers back to it, so a bitmap neither copies nor moves.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    TRect Bounds() const { return TRect{0, 0, width_, height_}; }

    TPixel Pixel(int x, int y) const;
    void SetPixel(int x, int y, TPixel pixel);
    TPixel* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const TPixel* ScanLine(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    const std::vector<TPixel>& Pixels() const { return pixels_; }

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }

private:
    void CheckInside(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<TPixel> pixels_;
    TCanvas canvas_;
};
