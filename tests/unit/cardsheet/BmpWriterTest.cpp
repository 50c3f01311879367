#include "raster/BmpWriter.h"

#include "raster/Exception.h"
#include "raster/IndexImage.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every colour different in each of its three bytes, so a swapped byte order shows.
TPalette16 CountingPalette() {
    TPalette16 palette{};
    for (int i = 0; i < 16; ++i) {
        palette[static_cast<std::size_t>(i)] = MakePixel(0x10 + i, 0x40 + i, 0x80 + i);
    }
    return palette;
}

// 3 x 2: an odd width leaves a half-used byte, and a 2-byte row needs 2 bytes of padding.
TIndexImage SmallPicture() {
    TIndexImage image(3, 2);
    image.SetPixel(0, 0, 1);
    image.SetPixel(1, 0, 2);
    image.SetPixel(2, 0, 3);
    image.SetPixel(0, 1, 4);
    image.SetPixel(1, 1, 5);
    image.SetPixel(2, 1, 15);
    return image;
}

TEST(BmpWriter, WritesHeadersPaletteAndBottomUpRowsOfASmallPicture) {
    const Bytes file = WriteBmp4(SmallPicture(), CountingPalette(), TBmpOptions{3790, 3800});

    const Bytes headers = {
        'B',  'M',        // signature
        126,  0,    0, 0, // file size: 118 + 2 rows of 4 bytes
        0,    0,    0, 0, // reserved
        118,  0,    0, 0, // pixel array offset: 14 + 40 + 64
        40,   0,    0, 0, // info header size
        3,    0,    0, 0, // width
        2,    0,    0, 0, // height, positive: bottom-up
        1,    0,          // planes
        4,    0,          // bits per pixel
        0,    0,    0, 0, // BI_RGB
        8,    0,    0, 0, // pixel array size
        0xCE, 0x0E, 0, 0, // 3790 pixels per metre across
        0xD8, 0x0E, 0, 0, // 3800 pixels per metre down
        16,   0,    0, 0, // colours used
        0,    0,    0, 0, // important colours: all
    };
    ASSERT_EQ(file.size(), 126u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), headers);

    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE("palette entry " + std::to_string(i));
        const std::size_t at = 54 + 4 * i;
        EXPECT_EQ(file[at], 0x80 + i);     // blue
        EXPECT_EQ(file[at + 1], 0x40 + i); // green
        EXPECT_EQ(file[at + 2], 0x10 + i); // red
        EXPECT_EQ(file[at + 3], 0);
    }

    const Bytes pixels = {
        0x45, 0xF0, 0, 0, // bottom row first: 4 5 15, the unused low nibble and padding zero
        0x12, 0x30, 0, 0, // then the top row: 1 2 3
    };
    EXPECT_EQ(Bytes(file.begin() + 118, file.end()), pixels);
}

struct TStrideCase {
    int Width;
    std::uint32_t Stride;
};

void PrintTo(const TStrideCase& c, std::ostream* out) {
    *out << "width " << c.Width;
}

class BmpRowStride : public testing::TestWithParam<TStrideCase> {};

TEST_P(BmpRowStride, PacksTwoPixelsAByteAndPadsToFourBytes) {
    EXPECT_EQ(BmpRowStride4(GetParam().Width), GetParam().Stride);
}

INSTANTIATE_TEST_SUITE_P(Widths, BmpRowStride,
                         testing::Values(TStrideCase{1, 4}, TStrideCase{2, 4}, TStrideCase{7, 4},
                                         TStrideCase{8, 4}, TStrideCase{9, 8}, TStrideCase{16, 8},
                                         TStrideCase{17, 12}, TStrideCase{468, 236}));

TEST(BmpWriter, RefusesAnEmptyPicture) {
    EXPECT_THROW(WriteBmp4(TIndexImage(0, 5), CountingPalette(), {}), Exception);
    EXPECT_THROW(WriteBmp4(TIndexImage(5, 0), CountingPalette(), {}), Exception);
}

TEST(PictureRecord, PutsNameLengthNameAndCountBeforeTheFile) {
    const Bytes file = {1, 2, 3, 0xFF};
    const Bytes record = WrapPictureData("TBitmap", file);
    const Bytes expected = {7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 4, 0, 0, 0, 1, 2, 3, 0xFF};
    EXPECT_EQ(record, expected);
}

TEST(PictureRecord, RefusesANameItsOneLengthByteCannotHold) {
    EXPECT_THROW(WrapPictureData("", {1}), Exception);
    EXPECT_THROW(WrapPictureData(std::string(256, 'T'), {1}), Exception);
    EXPECT_NO_THROW(WrapPictureData(std::string(255, 'T'), {1}));
}

TEST(IndexImage, RefusesPointsOutsideAndIndicesAbove15) {
    TIndexImage image(4, 3);
    EXPECT_THROW(image.SetPixel(4, 0, 1), Exception);
    EXPECT_THROW(image.SetPixel(0, -1, 1), Exception);
    EXPECT_THROW(image.Pixel(0, 3), Exception);
    EXPECT_THROW(image.SetPixel(0, 0, 16), Exception);
    EXPECT_THROW(TIndexImage(2, 2, 16), Exception);
    EXPECT_THROW(TIndexImage(-1, 2), Exception);
    EXPECT_EQ(image.Pixel(3, 2), 0);
}

TEST(IndexImage, FillRectClipsToThePicture) {
    TIndexImage image(4, 3);
    image.FillRect(TRect{2, 1, 10, 10}, 9);
    EXPECT_EQ(image.Pixel(1, 1), 0);
    EXPECT_EQ(image.Pixel(2, 1), 9);
    EXPECT_EQ(image.Pixel(3, 2), 9);
    EXPECT_EQ(image.Pixel(3, 0), 0);
}

} // namespace
