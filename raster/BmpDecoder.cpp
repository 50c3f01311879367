/*
 * Turns the bytes of a Windows bitmap into a TBitmap. The headers are read and checked first, then
 * the bitmap is allocated, and its pixels are filled by the run-length decoder, by palette index
 * or from direct colours. The two row decoders here test no lengths themselves: they rely on the
 * offsets, row size, palette and channels that ReadBmpHeader has checked against the file.
 */
#include "raster/BmpDecoder.h"

#include "raster/BmpFields.h"
#include "raster/BmpHeader.h"
#include "raster/BmpRunLength.h"

#include <string>

namespace {

// Index x of a row of packed indices, the leftmost in the highest bits of its byte.
template <int Bits> unsigned IndexAt(const std::uint8_t* row, int x) {
    if constexpr (Bits == 8) {
        return row[x];
    } else {
        constexpr int perByte = 8 / Bits;
        // At 4 bits, x = 0 takes shift 4, the high half, and x = 1 shift 0; at 1 bit, x = 10 reads
        // byte 1 at shift 5.
        const int shift = 8 - Bits * (x % perByte + 1);
        return (row[x / perByte] >> shift) & ((1u << Bits) - 1);
    }
}

template <int Bits>
void DecodeIndexed(const TBmpBytes& file, const TBmpHeader& header, TBitmap& bitmap) {
    const TPixel* palette = header.Palette.data();
    const std::size_t colours = header.Palette.size();
    for (int stored = 0; stored < header.Rows; ++stored) {
        // A bottom-up file stores its last row first: of 10 rows, stored row 0 goes to y = 9.
        const int y = header.TopDown ? stored : header.Rows - 1 - stored;
        const std::size_t rowAt =
            header.PixelsAt + static_cast<std::size_t>(stored) * header.RowBytes;
        const std::uint8_t* row = file.Data() + rowAt;
        TPixel* to = bitmap.ScanLine(y);
        for (int x = 0; x < header.Width; ++x) {
            const unsigned index = IndexAt<Bits>(row, x);
            // The table may hold fewer colours than the index can express, say 3 at 4 bits per
            // pixel, so each index is tested before the palette is read.
            if (index >= colours) {
                TBmpBytes::Fail("the pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
                                file.At(rowAt + static_cast<std::size_t>(x) * Bits / 8) +
                                " has colour index " + std::to_string(index) +
                                ", past the colour table of " + std::to_string(colours) +
                                " colours");
            }
            to[x] = palette[index];
        }
    }
}

// A channel's value scaled to 8 bits: narrower channels spread over the whole range, so that
// their largest value is 255; wider ones keep their top 8 bits.
std::uint32_t Channel(std::uint32_t pixel, const TBmpChannel& channel) {
    const std::uint32_t value = (pixel & channel.Mask) >> channel.Shift;
    if (channel.Bits >= 8) {
        return value >> (channel.Bits - 8);
    }
    const std::uint32_t largest = (1u << channel.Bits) - 1;
    // Adding half the divisor rounds to nearest: for 5 bits, 16 gives (4080 + 15) / 31 = 132, and
    // 31 gives 255.
    return (value * 255 + largest / 2) / largest;
}

template <int Bytes>
void DecodeDirect(const TBmpBytes& file, const TBmpHeader& header, TBitmap& bitmap) {
    const auto& [red, green, blue] = header.Channels;
    for (int stored = 0; stored < header.Rows; ++stored) {
        const int y = header.TopDown ? stored : header.Rows - 1 - stored;
        const std::uint8_t* row =
            file.Data() + header.PixelsAt + static_cast<std::size_t>(stored) * header.RowBytes;
        TPixel* to = bitmap.ScanLine(y);
        for (int x = 0; x < header.Width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * Bytes;
            if constexpr (Bytes == 3) {
                // The three bytes stand as blue, green, red; no channel masks are involved at this
                // depth.
                to[x] = MakePixel(p[2], p[1], p[0]);
            } else {
                // The masks apply to the little-endian value, so the bytes are joined before
                // Channel picks them apart.
                std::uint32_t value = p[0] | static_cast<std::uint32_t>(p[1]) << 8;
                if constexpr (Bytes == 4) {
                    value |= static_cast<std::uint32_t>(p[2]) << 16 |
                             static_cast<std::uint32_t>(p[3]) << 24;
                }
                to[x] = static_cast<TPixel>(Channel(value, red) << 16 | Channel(value, green) << 8 |
                                            Channel(value, blue));
            }
        }
    }
}

} // namespace

std::unique_ptr<TBitmap> DecodeBmp(std::span<const std::uint8_t> bytes, std::int64_t maxPixels,
                                   std::size_t base) {
    const TBmpBytes file(bytes, base);
    const TBmpHeader header = ReadBmpHeader(file, maxPixels);
    auto bitmap = std::make_unique<TBitmap>(header.Width, header.Rows);
    if (header.Compression == TBmpCompression::Rle8 ||
        header.Compression == TBmpCompression::Rle4) {
        // Run-length rows have no fixed size and leave RowBytes at 0, so they must branch off
        // before the row decoders.
        DecodeRunLength(file, header, *bitmap);
        return bitmap;
    }
    // No default is needed: ReadBmpHeader lets only these six depths through.
    switch (header.BitsPerPixel) {
    case 1:
        DecodeIndexed<1>(file, header, *bitmap);
        break;
    case 4:
        DecodeIndexed<4>(file, header, *bitmap);
        break;
    case 8:
        DecodeIndexed<8>(file, header, *bitmap);
        break;
    case 16:
        DecodeDirect<2>(file, header, *bitmap);
        break;
    case 24:
        DecodeDirect<3>(file, header, *bitmap);
        break;
    case 32:
        DecodeDirect<4>(file, header, *bitmap);
        break;
    }
    return bitmap;
}
