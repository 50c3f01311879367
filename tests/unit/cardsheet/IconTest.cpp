#include "tools/cardsheet/Icon.h"

#include "raster/Exception.h"
#include "raster/Palette.h"
#include "tests/unit/cardsheet/SheetTestSupport.h"
#include "tools/cardsheet/IcoWriter.h"
#include "tools/cardsheet/IconShapes.h"
#include "tools/cardsheet/SheetFiles.h"

#include <algorithm>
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

INSTANTIATE_TEST_SUITE_P(Sizes, IconArt, testing::ValuesIn(ThemeIconSizes));

// The large icons are drawn from the shapes of the 32-pixel design, not copied from its pixels.
class IconShapes : public testing::TestWithParam<int> {};

// A pixel of the 32-pixel art, or -1 where the desktop shows through.
int ArtPixel(const TIconImage& icon, int x, int y) {
    return icon.IsTransparent(x, y) ? -1 : icon.Pixels().Pixel(x, y);
}

TEST(IconShapes, At32PixelsComeWithinAFewPixelsOfTheHandDrawnArt) {
    const TIconImage art = DrawIcon(32);
    const TIconImage shapes = DrawIconShapes(32);
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            differing += ArtPixel(art, x, y) != ArtPixel(shapes, x, y);
        }
    }
    // the front card's corner over the back, and the heart's tip
    EXPECT_LE(differing, 3);
}

TEST_P(IconShapes, ShowEachPixelOfTheArtWhereItLies) {
    const int size = GetParam();
    const TIconImage art = DrawIcon(32);
    const TIconImage icon = DrawIcon(size);
    // Each pixel of the art covers a block of the large icon; its colour (or the desktop, for
    // a see-through one) shows somewhere in that block. Thin lines may land anywhere in it.
    int missing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool found = false;
            for (int by = y * size / 32; by < ((y + 1) * size + 31) / 32 && !found; ++by) {
                for (int bx = x * size / 32; bx < ((x + 1) * size + 31) / 32 && !found; ++bx) {
                    found = ArtPixel(icon, bx, by) == ArtPixel(art, x, y);
                }
            }
            if (!found && ++missing <= 5) {
                ADD_FAILURE() << "art pixel (" << x << ", " << y << ") is missing at " << size
                              << " px";
            }
        }
    }
    EXPECT_LE(missing, 2);
}

// The black run that starts at (x, y) and goes in the direction (dx, dy).
int BlackRun(const TIconImage& icon, int x, int y, int dx, int dy) {
    int run = 0;
    while (x >= 0 && y >= 0 && x < icon.Width() && y < icon.Height() &&
           ArtPixel(icon, x, y) == Vga::Black) {
        ++run;
        x += dx;
        y += dy;
    }
    return run;
}

TEST_P(IconShapes, DrawEveryOutlineAsWideOnAllFourSides) {
    const int size = GetParam();
    const TIconImage icon = DrawIcon(size);
    const int line = std::max(1, (size + 16) / 32); // one design unit, in whole pixels
    // Through the middle of the front card, from each of its outer edges inwards.
    const int middle = size * 19 / 32;
    const int left = (9 * size + 16) / 32;
    EXPECT_EQ(BlackRun(icon, left, middle, 1, 0), line) << "left";
    EXPECT_EQ(BlackRun(icon, size - 1, middle, -1, 0), line) << "right";
    EXPECT_EQ(BlackRun(icon, size * 24 / 32, (6 * size + 16) / 32, 0, 1), line) << "top";
    EXPECT_EQ(BlackRun(icon, size * 24 / 32, size - 1, 0, -1), line) << "bottom";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconShapes, testing::Values(48, 64, 128, 256));

// The sizes that are whole multiples of the 32-pixel art, which magnifying it could fake.
class IconMultiples : public testing::TestWithParam<int> {};

TEST_P(IconMultiples, AreNotTheSmallArtMagnified) {
    const int size = GetParam();
    // Magnified art is made of uniform factor x factor blocks; drawn at its own pixels, the
    // heart's and the letters' curves cut through such blocks.
    const TIconImage icon = DrawIcon(size);
    const int factor = size / 32;
    int mixedBlocks = 0;
    for (int by = 0; by < 32; ++by) {
        for (int bx = 0; bx < 32; ++bx) {
            const int first = ArtPixel(icon, bx * factor, by * factor);
            bool mixed = false;
            for (int y = 0; y < factor && !mixed; ++y) {
                for (int x = 0; x < factor && !mixed; ++x) {
                    mixed = ArtPixel(icon, bx * factor + x, by * factor + y) != first;
                }
            }
            mixedBlocks += mixed;
        }
    }
    EXPECT_GT(mixedBlocks, 20);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconMultiples, testing::Values(64, 128, 256));

TEST(IconFile, RefusesImagesAnIconCannotHold) {
    EXPECT_THROW(WriteIco4({}, Vga::Palette), Exception);
    const std::vector<TIconImage> tooLarge = {
        TIconImage(TIndexImage(257, 1), std::vector<bool>(257, false))};
    EXPECT_THROW(WriteIco4(tooLarge, Vga::Palette), Exception);
    EXPECT_THROW(DrawIcon(24), Exception);
    EXPECT_THROW(DrawIcon(512), Exception);
    EXPECT_THROW(DrawIconShapes(31), Exception);
    EXPECT_THROW(DrawIconShapes(257), Exception);
}

TEST(IconImage, RefusesAMaskOfAnotherSizeOrColourBehindASeeThroughPixel) {
    EXPECT_THROW(TIconImage(TIndexImage(2, 2), std::vector<bool>(3, false)), Exception);
    EXPECT_THROW(TIconImage(TIndexImage(2, 2, Vga::White), std::vector<bool>(4, true)), Exception);
}

} // namespace
