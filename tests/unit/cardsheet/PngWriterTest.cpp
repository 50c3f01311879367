/*
 * Checks WritePng by taking its output apart again: ReadChunks cuts the file into chunks and
 * verifies their checksums, and the first test compares the header, palette, transparency and
 * inflated pixels with the icon from Fixture. Palette entry 0 is kept for see-through pixels, so
 * each colour is stored one index higher than in the icon. The last test covers image sizes that
 * must be refused.
 */
#include "tools/cardsheet/PngWriter.h"

#include "raster/Exception.h"
#include "raster/Palette.h"
#include "tools/cardsheet/Icon.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores its numbers high byte first. at() throws when fewer than four bytes are left, so a
// truncated file cannot be read past its end.
std::uint32_t Be32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) << 24 |
           static_cast<std::uint32_t>(bytes.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

struct TChunk {
    std::string Type;
    Bytes Data;
};

// Splits a PNG file into its chunks, failing the test on a bad signature or checksum.
std::vector<TChunk> ReadChunks(const Bytes& file) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(Bytes(file.begin(), file.begin() + 8) == signature) << "PNG signature";
    std::vector<TChunk> chunks;
    std::size_t at = 8;
    while (at < file.size()) {
        const std::uint32_t length = Be32(file, at);
        // The length counts the data alone; the 8 adds the length and type fields, so end is where
        // the checksum starts. A 13-byte header chunk at 8 ends at 29, and the next chunk starts
        // at 33.
        const std::size_t end = at + 8 + length;
        // Must come before crc32, which reads through a bare pointer without a bounds check.
        if (end + 4 > file.size()) {
            ADD_FAILURE() << "chunk at " << at << " runs past the end of the file";
            break;
        }
        // The checksum covers the type and the data but not the length field.
        const uLong crc = crc32(0L, file.data() + at + 4, static_cast<uInt>(4 + length));
        EXPECT_EQ(Be32(file, end), crc) << "checksum of the chunk at " << at;
        chunks.push_back({std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                      file.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                          Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                file.begin() + static_cast<std::ptrdiff_t>(end))});
        at = end + 4;
    }
    return chunks;
}

// A small icon with every colour of the palette and see-through pixels in a corner.
TIconImage Fixture() {
    TIndexImage pixels(5, 4, Vga::White);
    std::vector<bool> transparent(20, false);
    // Colours 0 to 14 fill the first three rows and 15 lands on (0, 3).
    for (int i = 0; i < 16; ++i) {
        pixels.SetPixel(i % 5, i / 5, static_cast<TPaletteIndex>(i));
    }
    // The see-through pixel, number 3 * 5 + 4 = 19 in the mask, has to hold index 0: TIconImage
    // throws if a colour lies behind it.
    pixels.SetPixel(4, 3, 0);
    transparent[19] = true;
    pixels.SetPixel(0, 0, 0); // black, opaque: index 0 alone does not make a pixel see-through
    return TIconImage(pixels, transparent);
}

TEST(PngFile, HoldsTheHeaderPaletteOneSeeThroughEntryAndThePixels) {
    const TIconImage icon = Fixture();
    const std::vector<TChunk> chunks = ReadChunks(WritePng(icon, Vga::Palette));
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].Type, "IHDR");
    EXPECT_EQ(chunks[1].Type, "PLTE");
    EXPECT_EQ(chunks[2].Type, "tRNS");
    EXPECT_EQ(chunks[3].Type, "IDAT");
    EXPECT_EQ(chunks[4].Type, "IEND");
    EXPECT_TRUE(chunks[4].Data.empty());

    const Bytes& header = chunks[0].Data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(Be32(header, 0), 5u) << "width";
    EXPECT_EQ(Be32(header, 4), 4u) << "height";
    EXPECT_TRUE(Bytes(header.begin() + 8, header.end()) == (Bytes{8, 3, 0, 0, 0}))
        << "8 bits, indexed colour, deflate, filter method 0, not interlaced";

    const Bytes& palette = chunks[1].Data;
    ASSERT_EQ(palette.size(), 17u * 3);
    for (std::size_t i = 0; i < 16; ++i) {
        const TPixel colour = Vga::Palette[i];
        EXPECT_EQ(palette[3 * (i + 1)], (colour >> 16) & 0xFF) << "red of colour " << i;
        EXPECT_EQ(palette[3 * (i + 1) + 1], (colour >> 8) & 0xFF) << "green of colour " << i;
        EXPECT_EQ(palette[3 * (i + 1) + 2], colour & 0xFF) << "blue of colour " << i;
    }
    EXPECT_TRUE(chunks[2].Data == Bytes{0}) << "entry 0 see-through, all others opaque";

    // Each row has a filter byte before its pixels: 4 rows of 6 bytes make 24. The spare byte lets
    // a stream one byte too long show up in the size check.
    Bytes raw(static_cast<std::size_t>(icon.Width() + 1) * icon.Height() + 1);
    // Holds the buffer's capacity going in and the inflated length coming out.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[3].Data.data(),
                         static_cast<uLong>(chunks[3].Data.size())),
              Z_OK);
    ASSERT_EQ(rawSize, static_cast<uLongf>(icon.Width() + 1) * icon.Height());
    for (int y = 0; y < icon.Height(); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * (icon.Width() + 1);
        EXPECT_EQ(raw[row], 0) << "filter of row " << y;
        for (int x = 0; x < icon.Width(); ++x) {
            // Opaque black is stored as 1 and white, index 15, as 16.
            const int expected = icon.IsTransparent(x, y) ? 0 : icon.Pixels().Pixel(x, y) + 1;
            EXPECT_EQ(raw[row + 1 + static_cast<std::size_t>(x)], expected)
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(PngFile, RefusesSizesNoIconHas) {
    EXPECT_THROW(WritePng(TIconImage(TIndexImage(0, 0), {}), Vga::Palette), Exception);
    // The mask has one entry per pixel; a mask of another length would already throw in
    // TIconImage.
    EXPECT_THROW(WritePng(TIconImage(TIndexImage(1025, 1), std::vector<bool>(1025)), Vga::Palette),
                 Exception);
}

} // namespace
