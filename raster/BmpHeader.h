#pragma once

#include "raster/Bitmap.h"
#include "raster/BmpFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

enum class TBmpCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// One colour channel of a 16- or 32-bit pixel: its bits within the pixel.
struct TBmpChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
};

// What the headers of a bitmap file say, once every field has been checked against the others
// and against the file's length. Nothing else of the headers is used.
struct TBmpHeader {
    int Width = 0;
    int Rows = 0;
    bool TopDown = false;
    int BitsPerPixel = 0;
    TBmpCompression Compression = TBmpCompression::Rgb;
    // The colour table, for 1 to 8 bits per pixel; an index at or past its end is an error.
    std::vector<TPixel> Palette;
    // Red, green and blue, for 16 and 32 bits per pixel.
    std::array<TBmpChannel, 3> Channels{};
    std::size_t PixelsAt = 0;
    // Bytes of one stored row of an uncompressed picture, padding included.
    std::size_t RowBytes = 0;
};

// Reads and checks the file header, the info header (12, 40, 52, 56, 108 or 124 bytes), the bit
// masks and the colour table. Refuses, before anything of the picture's size is allocated, a
// picture of more than maxPixels pixels and an uncompressed one whose rows the file does not
// hold. Throws Exception naming the field and its offset.
TBmpHeader ReadBmpHeader(const TBmpBytes& file, std::int64_t maxPixels);
