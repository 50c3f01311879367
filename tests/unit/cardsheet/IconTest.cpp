#include "tools/cardsheet/Icon.h"

#include "raster/Exception.h"
#include "raster/Palette.h"
#include "tests/unit/cardsheet/SheetTestSupport.h"
#include "tools/cardsheet/IcoWriter.h"
#include "tools/cardsheet/SheetFiles.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IconFile, ListsA16AndA32PixelImageOf16Colours) {
    const Bytes ico = VelmoraIco();
    EXPECT_EQ(Le16(ico, 0), 0);
    EXPECT_EQ(Le16(ico, 2), 1) << "an icon, not a cursor";
    ASSERT_EQ(Le16(ico, 4), 2);
    std::uint32_t expectedOffset = 6 + 2 * 16;
    const int sizes[] = {16, 32};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const int size = sizes[i];
        EXPECT_EQ(ico[entry], size);
        EXPECT_EQ(ico[entry + 1], size);
        EXPECT_EQ(ico[entry + 2], 16) << "colours";
        EXPECT_EQ(ico[entry + 3], 0);
        EXPECT_EQ(Le16(ico, entry + 4), 1) << "planes";
        EXPECT_EQ(Le16(ico, entry + 6), 4) << "bits per pixel";
        const std::uint32_t pixelBytes = static_cast<std::uint32_t>(size / 2 * size);
        const std::uint32_t maskBytes = static_cast<std::uint32_t>(4 * size); // rows pad to 4
        const std::uint32_t bytes = 40 + 64 + pixelBytes + maskBytes;
        EXPECT_EQ(Le32(ico, entry + 8), bytes);
        EXPECT_EQ(Le32(ico, entry + 12), expectedOffset);

        const std::size_t header = expectedOffset;
        EXPECT_EQ(Le32(ico, header), 40u);
        EXPECT_EQ(Le32(ico, header + 4), static_cast<std::uint32_t>(size));
        EXPECT_EQ(Le32(ico, header + 8), static_cast<std::uint32_t>(2 * size))
            << "the stored height covers the pixels and the mask";
        EXPECT_EQ(Le16(ico, header + 14), 4);
        expectedOffset += bytes;
    }
    EXPECT_EQ(ico.size(), expectedOffset);
}

// The mask bit of (x, y) in an image of the file: rows bottom-up, one bit a pixel.
bool MaskBit(const Bytes& ico, std::size_t imageOffset, int size, int x, int y) {
    const std::size_t mask = imageOffset + 40 + 64 + static_cast<std::size_t>(size / 2 * size);
    const std::size_t row = mask + static_cast<std::size_t>(size - 1 - y) * 4;
    return (ico.at(row + static_cast<std::size_t>(x / 8)) >> (7 - x % 8)) & 1;
}

int IconPixel(const Bytes& ico, std::size_t imageOffset, int size, int x, int y) {
    const std::size_t pixels = imageOffset + 40 + 64;
    const std::uint8_t byte =
        ico.at(pixels + static_cast<std::size_t>(size - 1 - y) * (size / 2) + x / 2);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

TEST(IconFile, StoresEachImagesPixelsAndSeeThroughMask) {
    const Bytes ico = VelmoraIco();
    for (int i = 0; i < 2; ++i) {
        const TIconImage icon = DrawIcon(IconSizes[i]);
        const int size = icon.Width();
        const std::size_t offset = Le32(ico, 6 + 16 * static_cast<std::size_t>(i) + 12);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_EQ(MaskBit(ico, offset, size, x, y), icon.IsTransparent(x, y))
                    << size << " px icon (" << x << ", " << y << ")";
                ASSERT_EQ(IconPixel(ico, offset, size, x, y), icon.Pixels().Pixel(x, y))
                    << size << " px icon (" << x << ", " << y << ")";
            }
        }
    }
}

class IconArt : public testing::TestWithParam<int> {};

TEST_P(IconArt, IsACardShapeInTheDecksColours) {
    const TIconImage icon = DrawIcon(GetParam());
    ASSERT_EQ(icon.Width(), GetParam());
    ASSERT_EQ(icon.Height(), GetParam());
    // Rounded corners: the desktop shows through the corner pixels.
    EXPECT_TRUE(icon.IsTransparent(0, 0));
    EXPECT_TRUE(icon.IsTransparent(GetParam() - 1, GetParam() - 1));
    std::set<int> colours;
    int opaque = 0;
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            if (!icon.IsTransparent(x, y)) {
                colours.insert(icon.Pixels().Pixel(x, y));
                ++opaque;
            }
        }
    }
    EXPECT_EQ(colours, (std::set<int>{Vga::Black, Vga::Red, Vga::White}));
    EXPECT_GT(opaque, GetParam() * GetParam() * 3 / 4) << "the card fills most of the icon";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconArt, testing::Values(16, 32));

TEST(IconFile, RefusesImagesAnIconCannotHold) {
    EXPECT_THROW(WriteIco4({}, Vga::Palette), Exception);
    const std::vector<TIconImage> tooLarge = {
        TIconImage(TIndexImage(257, 1), std::vector<bool>(257, false))};
    EXPECT_THROW(WriteIco4(tooLarge, Vga::Palette), Exception);
    EXPECT_THROW(DrawIcon(24), Exception);
}

TEST(IconImage, RefusesAMaskOfAnotherSizeOrColourBehindASeeThroughPixel) {
    EXPECT_THROW(TIconImage(TIndexImage(2, 2), std::vector<bool>(3, false)), Exception);
    EXPECT_THROW(TIconImage(TIndexImage(2, 2, Vga::White), std::vector<bool>(4, true)), Exception);
}

} // namespace
