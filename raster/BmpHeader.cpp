/*
 * Reads the headers of a Windows bitmap and refuses the file at the first field that does not hold
 * up, so that stored rows can then be decoded without further length checks. Each step leans on
 * those before it: the info header's size picks the layout, the depth limits the compression, the
 * two together settle the masks and the colour table, and the table's end is the lowest place the
 * pixels may start. The helpers fill one TBmpHeader between them, so their order matters. A failed
 * check throws through TBmpBytes::Fail.
 */
#include "raster/BmpHeader.h"

#include <bit>
#include <string>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoSizeAt = 14;
constexpr std::size_t PixelsAtField = 10;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// The bit masks stand right behind a 40-byte info header, inside the larger ones.
constexpr std::size_t MasksAt = FileHeaderSize + InfoHeaderSize;

std::string Str(std::int64_t value) {
    return std::to_string(value);
}

// The last `count` hexadecimal digits of `value`, upper case, leading zeros kept.
std::string HexDigits(std::uint32_t value, int count) {
    // The highest digit comes first: 0x4D with a count of 2 is shifted by 4, then by 0, giving
    // "4D".
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}

std::string Hex(std::uint32_t value) {
    return "0x" + HexDigits(value, 8);
}

// Where the fields of the two header layouts stand.
struct TLayout {
    // Set for the 12-byte header, whose width and height are unsigned 16-bit values and whose
    // colour table entries take 3 bytes instead of 4.
    bool Core;
    std::size_t WidthAt, HeightAt, PlanesAt, BitsAt;
};

// Offsets count from the start of the file. Both layouts begin with the width at 18, but the core
// one gives width and height 2 bytes each where the other gives them 4, so the later fields drift
// apart.
constexpr TLayout CoreLayout{true, 18, 20, 22, 24};
constexpr TLayout InfoLayout{false, 18, 22, 26, 28};
// A 12-byte header ends at offset 26, before this field and the next, so both may be read only
// with InfoLayout.
constexpr std::size_t CompressionAt = 30;
constexpr std::size_t ColoursUsedAt = 46;

// The sizes accepted here carry the later reads: from 40 up the header holds every InfoLayout
// field, the compression and the colours used, from 52 up the three colour masks, and from 56 up
// the alpha mask too.
bool KnownInfoSize(std::uint32_t size) {
    return size == CoreHeaderSize || size == 40 || size == 52 || size == 56 || size == 108 ||
           size == 124;
}

const char* CompressionName(TBmpCompression compression) {
    switch (compression) {
    case TBmpCompression::Rgb:
        return "none";
    case TBmpCompression::Rle8:
        return "RLE8";
    case TBmpCompression::Rle4:
        return "RLE4";
    case TBmpCompression::BitFields:
        return "bit fields";
    }
    // CheckedCompression casts no value above 3, so its message always gets one of the names
    // above.
    return "?";
}

TBmpCompression CheckedCompression(const TBmpBytes& file, int bits) {
    const std::uint32_t value = file.U32(CompressionAt);
    // Tested before the cast, so that the enum holds only values that have a name.
    if (value > 3) {
        TBmpBytes::Fail("the compression" + file.At(CompressionAt) + " is " + Str(value) +
                        "; known are 0 (none), 1 (RLE8), 2 (RLE4) and 3 (bit fields)");
    }
    const auto compression = static_cast<TBmpCompression>(value);
    // Bit fields at 24 bits must be refused, as pixels of that depth are decoded by byte order and
    // would ignore the masks.
    const bool fits = compression == TBmpCompression::Rgb ||
                      (compression == TBmpCompression::Rle8 && bits == 8) ||
                      (compression == TBmpCompression::Rle4 && bits == 4) ||
                      (compression == TBmpCompression::BitFields && (bits == 16 || bits == 32));
    if (!fits) {
        TBmpBytes::Fail("the compression" + file.At(CompressionAt) + " is " + Str(value) + " (" +
                        CompressionName(compression) + "), which does not apply to " + Str(bits) +
                        " bits per pixel");
    }
    return compression;
}

// A mask names one run of adjacent bits, within the pixel.
TBmpChannel CheckedChannel(const TBmpBytes& file, std::size_t at, const char* name,
                           std::uint32_t mask, int bits) {
    // Zero has to go first: it has 32 trailing zeros, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0) {
        TBmpBytes::Fail(std::string("the ") + name + " mask" + file.At(at) + " is 0");
    }
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    // Shifted down, one run equals as many ones as the mask has bits: 0x07E0 has shift 5 and width
    // 6 and gives 0x3F, while 0x0500 has shift 8 and width 2 but gives 5, not 3. The full 32-bit
    // mask is compared apart because 1u << 32 is undefined.
    if ((mask >> shift) != (width == 32 ? 0xFFFFFFFFu : (1u << width) - 1)) {
        TBmpBytes::Fail(std::string("the ") + name + " mask" + file.At(at) + " " + Hex(mask) +
                        " is not one run of adjacent bits");
    }
    // At 32 bits no mask can reach too far, and the shift would be undefined, so the depth is
    // tested first.
    if (bits < 32 && (mask >> bits) != 0) {
        TBmpBytes::Fail(std::string("the ") + name + " mask" + file.At(at) + " " + Hex(mask) +
                        " reaches beyond the " + Str(bits) + " bits of a pixel");
    }
    return TBmpChannel{mask, shift, width};
}

// Fills header.Channels for 16 and 32 bits per pixel and leaves it untouched at the other depths,
// which are decoded without it. BitsPerPixel and Compression must be set before the call.
void CheckMasks(const TBmpBytes& file, TBmpHeader& header, std::uint32_t infoSize) {
    if (header.Compression != TBmpCompression::BitFields) {
        // The defaults: 5-5-5 for 16 bits, 8-8-8 for 32.
        if (header.BitsPerPixel == 16) {
            // Bit 15 belongs to no channel here, so its value has no effect on the colour.
            header.Channels = {TBmpChannel{0x7C00, 10, 5}, TBmpChannel{0x03E0, 5, 5},
                               TBmpChannel{0x001F, 0, 5}};
        } else if (header.BitsPerPixel == 32) {
            header.Channels = {TBmpChannel{0xFF0000, 16, 8}, TBmpChannel{0xFF00, 8, 8},
                               TBmpChannel{0xFF, 0, 8}};
        }
        return;
    }
    // This can fail only behind a 40-byte header; from 52 bytes up the masks lie within the
    // header, whose length the caller has checked.
    if (file.Size() < MasksAt + 12) {
        TBmpBytes::Fail("the bit masks" + file.At(MasksAt) + " need 12 bytes, " +
                        Str(static_cast<std::int64_t>(file.Size()) - MasksAt) + " remain");
    }
    static const char* const names[] = {"red", "green", "blue"};
    std::uint32_t seen = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = MasksAt + 4 * i;
        const std::uint32_t mask = file.U32(at);
        header.Channels[i] = CheckedChannel(file, at, names[i], mask, header.BitsPerPixel);
        // No bit may feed two channels: red 0xF800 followed by green 0x0FE0 share 0x0800 and are
        // refused.
        if ((seen & mask) != 0) {
            TBmpBytes::Fail(std::string("the ") + names[i] + " mask" + file.At(at) + " " +
                            Hex(mask) + " overlaps the masks before it");
        }
        seen |= mask;
    }
    // Alpha is not shown, but a mask that claims colour bits would mean the file is unsound.
    if (infoSize >= 56) {
        const std::size_t at = MasksAt + 12;
        const std::uint32_t alpha = file.U32(at);
        // Unlike a colour mask, an alpha mask of 0 is accepted: the picture simply has no alpha.
        if (alpha != 0) {
            // Called only for its checks; the channel it returns is dropped.
            CheckedChannel(file, at, "alpha", alpha, header.BitsPerPixel);
            if ((seen & alpha) != 0) {
                TBmpBytes::Fail("the alpha mask" + file.At(at) + " " + Hex(alpha) +
                                " overlaps the colour masks");
            }
        }
    }
}

// The colour table stands behind the headers (and the masks of a 40-byte header); returns
// where it ends.
std::size_t ReadPalette(const TBmpBytes& file, TBmpHeader& header, const TLayout& layout,
                        std::uint32_t infoSize) {
    // Larger headers count the masks in their own size; behind a 40-byte header they come on top,
    // so its table starts at 14 + 40 + 12 = 66.
    std::size_t tableAt = FileHeaderSize + infoSize;
    if (header.Compression == TBmpCompression::BitFields && infoSize == InfoHeaderSize) {
        tableAt += 12;
    }
    const int bits = header.BitsPerPixel;
    std::uint64_t entries = 0;
    if (layout.Core) {
        // The core header has no field for the number of colours, so the table is always full: 256
        // entries at 8 bits.
        entries = bits <= 8 ? 1u << bits : 0;
    } else {
        // Held in 64 bits because above 8 bits per pixel the count is not limited, and 4 bytes
        // times a 32-bit count may not fit in 32 bits.
        entries = file.U32(ColoursUsedAt);
        if (bits <= 8 && entries > (1u << bits)) {
            TBmpBytes::Fail("the colours used" + file.At(ColoursUsedAt) + " are " +
                            Str(static_cast<std::int64_t>(entries)) + "; at " + Str(bits) +
                            " bits per pixel there are at most " + Str(1 << bits));
        }
        // A count of 0 stands for the full table, 16 colours at 4 bits; above 8 bits it means no
        // table.
        if (bits <= 8 && entries == 0) {
            entries = 1u << bits;
        }
    }
    // Above 8 bits a colour table is only a hint for old displays: skipped, but it must fit.
    const std::uint64_t entrySize = layout.Core ? 3 : 4;
    const std::uint64_t tableBytes = entries * entrySize;
    // Must come before the entries are read. The headers and masks are known to fit, so tableAt is
    // not past the end and the remainder in the message cannot wrap.
    if (tableAt + tableBytes > file.Size()) {
        TBmpBytes::Fail("the colour table" + file.At(tableAt) + " needs " +
                        Str(static_cast<std::int64_t>(tableBytes)) + " bytes for " +
                        Str(static_cast<std::int64_t>(entries)) + " colours, " +
                        Str(static_cast<std::int64_t>(file.Size() - tableAt)) + " remain");
    }
    if (bits <= 8) {
        header.Palette.reserve(static_cast<std::size_t>(entries));
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = tableAt + i * entrySize;
            // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is passed
            // over.
            header.Palette.push_back(MakePixel(file.U8(at + 2), file.U8(at + 1), file.U8(at)));
        }
    }
    return tableAt + static_cast<std::size_t>(tableBytes);
}

// Each run-length pair (two bytes) gives at most 255 pixels, and every row but the last ends
// in a two-byte end of line: data shorter than that cannot define every pixel.
std::uint64_t FewestRunLengthBytes(const TBmpHeader& header) {
    // Rounds up: a row of 600 pixels needs (600 + 254) / 255 = 3 pairs.
    const std::uint64_t pairsPerRow = (static_cast<std::uint64_t>(header.Width) + 254) / 255;
    // Two such rows need 2 * 3 * 2 + 2 = 14 bytes. Rows is at least 1 by now, so Rows - 1 does not
    // wrap.
    return header.Rows * pairsPerRow * 2 + (static_cast<std::uint64_t>(header.Rows) - 1) * 2;
}

void CheckPixelData(const TBmpBytes& file, TBmpHeader& header) {
    // PixelsAt must be set and lie within the file, or this unsigned subtraction would wrap to a
    // huge size.
    const std::uint64_t present = file.Size() - header.PixelsAt;
    if (header.Compression == TBmpCompression::Rle8 ||
        header.Compression == TBmpCompression::Rle4) {
        const std::uint64_t fewest = FewestRunLengthBytes(header);
        // Only a lower bound: passing does not prove the data complete, but it stops a few bytes
        // from claiming a huge picture before memory is taken for it.
        if (present < fewest) {
            TBmpBytes::Fail("the run-length data" + file.At(header.PixelsAt) + " has " +
                            Str(static_cast<std::int64_t>(present)) + " bytes, fewer than the " +
                            Str(static_cast<std::int64_t>(fewest)) + " that " + Str(header.Width) +
                            " x " + Str(header.Rows) + " pixels need");
        }
        return;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, so 16 bytes.
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(header.Width) * header.BitsPerPixel + 31) / 32 * 4;
    const std::uint64_t needed = rowBytes * static_cast<std::uint64_t>(header.Rows);
    if (needed > present) {
        TBmpBytes::Fail("the pixel array" + file.At(header.PixelsAt) + " needs " +
                        Str(static_cast<std::int64_t>(needed)) + " bytes for " + Str(header.Width) +
                        " x " + Str(header.Rows) + " pixels, " +
                        Str(static_cast<std::int64_t>(present)) + " are present");
    }
    // Set only for uncompressed pictures; the run-length branch returns earlier and leaves it at
    // 0.
    header.RowBytes = static_cast<std::size_t>(rowBytes);
}

} // namespace

TBmpHeader ReadBmpHeader(const TBmpBytes& file, std::int64_t maxPixels) {
    // The 4 bytes beyond the file header are the info header's size, the first field read after
    // the signature.
    if (file.Size() < FileHeaderSize + 4) {
        TBmpBytes::Fail("the bitmap file" + file.At(0) + " has " +
                        Str(static_cast<std::int64_t>(file.Size())) +
                        " bytes, too few for its headers");
    }
    if (file.U8(0) != 'B' || file.U8(1) != 'M') {
        std::string shown = "\"";
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint8_t b = file.U8(i);
            // Quotes and backslashes are escaped like unprintable bytes, so the quoted text stays
            // unambiguous: a zero byte and an M show as "\x00M".
            if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
                shown += static_cast<char>(b);
            } else {
                shown += "\\x" + HexDigits(b, 2);
            }
        }
        TBmpBytes::Fail("the bitmap signature" + file.At(0) + " is " + shown + "\", not \"BM\"");
    }
    const std::uint32_t infoSize = file.U32(InfoSizeAt);
    if (!KnownInfoSize(infoSize)) {
        TBmpBytes::Fail("the bitmap info header size" + file.At(InfoSizeAt) + " is " +
                        Str(infoSize) + "; known sizes are 12, 40, 52, 56, 108 and 124");
    }
    // From here on, every field of the chosen layout can be read without another length test.
    if (file.Size() < FileHeaderSize + infoSize) {
        TBmpBytes::Fail("the bitmap info header" + file.At(InfoSizeAt) + " needs " + Str(infoSize) +
                        " bytes, " + Str(static_cast<std::int64_t>(file.Size() - FileHeaderSize)) +
                        " remain");
    }
    const TLayout& layout = infoSize == CoreHeaderSize ? CoreLayout : InfoLayout;

    // In 64 bits, so that no width or height overflows on its way to the checks.
    const std::int64_t width =
        layout.Core ? file.U16(layout.WidthAt) : std::int64_t{file.I32(layout.WidthAt)};
    const std::int64_t height =
        layout.Core ? file.U16(layout.HeightAt) : std::int64_t{file.I32(layout.HeightAt)};
    // A negative height marks a top-down picture; -2147483648 has no positive counterpart in 32
    // bits but becomes 2147483648 here.
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0) {
        TBmpBytes::Fail("the bitmap width" + file.At(layout.WidthAt) + " is " + Str(width));
    }
    if (rows == 0) {
        TBmpBytes::Fail("the bitmap height" + file.At(layout.HeightAt) + " is 0");
    }
    // Neither side exceeds 2^31, so the product is at most 2^62 and cannot overflow.
    if (width > maxPixels || rows > maxPixels || width * rows > maxPixels) {
        TBmpBytes::Fail("the bitmap size " + Str(width) + " x " + Str(rows) +
                        file.At(layout.WidthAt) + " exceeds the limit of " + Str(maxPixels) +
                        " pixels");
    }
    const std::uint16_t planes = file.U16(layout.PlanesAt);
    if (planes != 1) {
        TBmpBytes::Fail("the planes" + file.At(layout.PlanesAt) + " are " + Str(planes) +
                        "; a bitmap has 1");
    }
    const int bits = file.U16(layout.BitsAt);
    const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 24 ||
                           (!layout.Core && (bits == 16 || bits == 32));
    if (!knownBits) {
        TBmpBytes::Fail("the bits per pixel" + file.At(layout.BitsAt) + " are " + Str(bits) +
                        (layout.Core ? "; a 12-byte header allows 1, 4, 8 and 24"
                                     : "; known are 1, 4, 8, 16, 24 and 32"));
    }

    TBmpHeader header;
    header.Width = static_cast<int>(width);
    header.Rows = static_cast<int>(rows);
    header.TopDown = height < 0;
    header.BitsPerPixel = bits;
    // The core header has no compression field; offset 30 already lies in what follows it.
    header.Compression = layout.Core ? TBmpCompression::Rgb : CheckedCompression(file, bits);
    const bool runLength =
        header.Compression == TBmpCompression::Rle8 || header.Compression == TBmpCompression::Rle4;
    if (runLength && header.TopDown) {
        TBmpBytes::Fail("the bitmap height" + file.At(layout.HeightAt) + " is " + Str(height) +
                        ": a run-length coded bitmap is stored bottom-up, never top-down");
    }
    // Depth and compression must be set by now, as both calls read them. The masks go first
    // because their length check covers the 12 bytes that ReadPalette steps over behind a 40-byte
    // header.
    CheckMasks(file, header, infoSize);
    const std::size_t tableEnd = ReadPalette(file, header, layout, infoSize);

    const std::uint32_t pixelsAt = file.U32(PixelsAtField);
    // An offset equal to the file's size passes here, but CheckPixelData then refuses it, since
    // even one pixel needs some data.
    if (pixelsAt > file.Size()) {
        TBmpBytes::Fail("the pixel array offset" + file.At(PixelsAtField) + " is " + Str(pixelsAt) +
                        ", beyond the end of the " + Str(static_cast<std::int64_t>(file.Size())) +
                        "-byte file");
    }
    // A gap before the pixels is accepted, an overlap is not: with a 40-byte header, 24 bits and
    // no colour table the end is 54, so 54 passes and 53 fails.
    if (pixelsAt < tableEnd) {
        TBmpBytes::Fail("the pixel array offset" + file.At(PixelsAtField) + " is " + Str(pixelsAt) +
                        ", inside the headers and colour table, which end at " +
                        Str(static_cast<std::int64_t>(tableEnd)));
    }
    header.PixelsAt = pixelsAt;
    CheckPixelData(file, header);
    return header;
}
