#pragma once

#include "raster/Bitmap.h"

#include <array>
#include <cstdint>

// A palette index of a 4-bit picture.
using TPaletteIndex = std::uint8_t;

// The sixteen colours of a 4-bit picture, as pixels.
using TPalette16 = std::array<TPixel, 16>;

// The standard 16-colour VGA palette in its usual order: the dark colours at 0x80, silver at
// 0xC0, the bright ones at 0xFF. Every 4-bit picture of the program uses it, so an index means
// the same colour everywhere.
namespace Vga {
inline constexpr TPaletteIndex Black = 0;
inline constexpr TPaletteIndex Maroon = 1;
inline constexpr TPaletteIndex Green = 2;
inline constexpr TPaletteIndex Olive = 3;
inline constexpr TPaletteIndex Navy = 4;
inline constexpr TPaletteIndex Purple = 5;
inline constexpr TPaletteIndex Teal = 6;
inline constexpr TPaletteIndex Silver = 7;
inline constexpr TPaletteIndex Gray = 8;
inline constexpr TPaletteIndex Red = 9;
inline constexpr TPaletteIndex Lime = 10;
inline constexpr TPaletteIndex Yellow = 11;
inline constexpr TPaletteIndex Blue = 12;
inline constexpr TPaletteIndex Fuchsia = 13;
inline constexpr TPaletteIndex Aqua = 14;
inline constexpr TPaletteIndex White = 15;

inline constexpr TPalette16 Palette = {
    MakePixel(0x00, 0x00, 0x00), MakePixel(0x80, 0x00, 0x00), MakePixel(0x00, 0x80, 0x00),
    MakePixel(0x80, 0x80, 0x00), MakePixel(0x00, 0x00, 0x80), MakePixel(0x80, 0x00, 0x80),
    MakePixel(0x00, 0x80, 0x80), MakePixel(0xC0, 0xC0, 0xC0), MakePixel(0x80, 0x80, 0x80),
    MakePixel(0xFF, 0x00, 0x00), MakePixel(0x00, 0xFF, 0x00), MakePixel(0xFF, 0xFF, 0x00),
    MakePixel(0x00, 0x00, 0xFF), MakePixel(0xFF, 0x00, 0xFF), MakePixel(0x00, 0xFF, 0xFF),
    MakePixel(0xFF, 0xFF, 0xFF),
};
} // namespace Vga
