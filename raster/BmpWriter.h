#pragma once

#include "raster/IndexImage.h"
#include "raster/Palette.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Sizes of the parts of a 4-bit Windows bitmap file.
inline constexpr std::uint32_t BmpFileHeaderSize = 14;
inline constexpr std::uint32_t BmpInfoHeaderSize = 40;
inline constexpr std::uint32_t BmpPaletteSize = 16 * 4;

// The fields of the info header that the pixels do not decide.
struct TBmpOptions {
    std::int32_t XPelsPerMeter = 0;
    std::int32_t YPelsPerMeter = 0;
};

// Bytes of one stored row of a 4-bit picture of the given width: two pixels a byte, padded with
// zeros to a multiple of 4.
std::uint32_t BmpRowStride4(int width);

// A complete 4-bit, uncompressed (BI_RGB), bottom-up Windows bitmap file of image: file header,
// 40-byte info header (16 colours used, all important), palette, pixel rows. Throws Exception
// for an empty image or one too large for the file's 32-bit sizes.
std::vector<std::uint8_t> WriteBmp4(const TIndexImage& image, const TPalette16& palette,
                                    const TBmpOptions& options);

// The parts of such a file, for formats that embed the same device-independent bitmap (icons).
// storedHeight is written as is: an icon stores twice the picture's height.
void AppendBmpInfoHeader4(std::vector<std::uint8_t>& bytes, int width, int storedHeight,
                          std::uint32_t imageSize, const TBmpOptions& options);
void AppendBmpPalette(std::vector<std::uint8_t>& bytes, const TPalette16& palette);
// The rows of image bottom-up, the left pixel of each pair in the high nibble.
void AppendBmpPixels4(std::vector<std::uint8_t>& bytes, const TIndexImage& image);

// The picture-data record that a stored form carries for a picture: a 1-byte length and the
// class name, a 4-byte little-endian byte count, then the picture's file. Throws Exception for
// an empty or over-long class name or data too large for the count.
std::vector<std::uint8_t> WrapPictureData(std::string_view className,
                                          const std::vector<std::uint8_t>& file);
