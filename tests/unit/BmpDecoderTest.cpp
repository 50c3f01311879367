// The bitmap decoder: every header layout, bit depth and compression it accepts, each read
// pixel for pixel from a small file built field by field, and the run-length data that would
// leave a pixel undefined refused with its offset.
#include "raster/BmpDecoder.h"

#include "raster/Exception.h"
#include "tests/common/BmpFixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The limit handed to each DecodeBmp call, 1,048,576. It exceeds the 1,000,000 pixels of the
// largest picture below, so that case is refused for its short data.
constexpr std::int64_t Cap = 1 << 20;

// The span merely views the file's bytes, which need to last just for the call; the caller owns
// the bitmap returned. A refusal arrives as a thrown Exception.
std::unique_ptr<TBitmap> Decode(const TBytes& file) {
    return DecodeBmp(std::span(file.data(), file.size()), Cap);
}

// Written as 0xRRGGBB, the form in which decoded pixels are compared. In the cases that use Vga16,
// index 0 is Black, 3 Olive, 9 Red, 10 Lime, 12 Blue and 15 White.
constexpr std::uint32_t Red = 0xFF0000, Lime = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF,
                        Black = 0x000000, Olive = 0x808000;

// Holds no height: the test divides the number of pixels by Width, so Pixels must list whole rows.
// The height inside File cannot serve directly, as it is negative for a top-down picture.
struct TSoundCase {
    const char* Name;
    TBmpFixture File;
    int Width;
    std::vector<TPixel> Pixels; // top row first
};

std::ostream& operator<<(std::ostream& out, const TSoundCase& c) {
    return out << c.Name;
}

// Three pixels of four bits take 12 bits, so two bytes, and each row is padded to four: the two
// rows need eight bytes. Bit depth, header size and compression stay at the fixture's defaults
// unless a case changes them afterwards.
TBmpFixture FourBit(std::vector<std::uint8_t> pixels) {
    TBmpFixture f;
    f.Width = 3;
    f.Height = 2;
    f.Palette = Vga16;
    f.Pixels = std::move(pixels);
    return f;
}

// 2 x 2 at 16 bits, 5-5-5: red, lime / blue, white, top row first; rows stored bottom-up.
TBmpFixture SixteenBit(TBmpFixture f, std::vector<std::uint32_t> masks, TBytes pixels) {
    // Two 16-bit pixels fill four bytes, so these rows carry no padding. A five-bit channel is
    // widened to eight bits with rounding: 16 of 31 is 16 x 255 / 31 = 131.6, which gives 132 or
    // 0x84, where cutting off would give 0x83.
    f.Width = 2;
    f.Height = 2;
    f.Bits = 16;
    f.Masks = std::move(masks);
    f.Pixels = std::move(pixels);
    return f;
}

// Keeps the same two pixel words under each header, so that the expected colours show which masks
// were applied: the default layout reads them as blue, red, while masks with red in the low byte
// read them as red, blue.
TBmpFixture WithHeader(std::uint32_t infoSize, std::uint32_t compression,
                       std::vector<std::uint32_t> masks) {
    TBmpFixture f;
    f.InfoSize = infoSize;
    f.Compression = compression;
    f.Width = 2;
    f.Height = 1;
    f.Bits = 32;
    f.Masks = std::move(masks);
    // Two pixels, each a 32-bit little-endian word: 0x000000FF and 0x00FF0000.
    f.Pixels = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00};
    return f;
}

// The data is a series of byte pairs. A non-zero first byte repeats the second that many times;
// with 4 bits the two nibbles take turns, so 3, 0x9A gives 9, 10, 9. After a zero, 0 ends the
// line, 1 ends the bitmap, 2 is a delta, and 3 or more counts pixels that follow literally, padded
// to an even number of bytes. Rows run from the bottom up.
TBmpFixture RunLength(std::uint16_t bits, std::int32_t width, std::int32_t height, TBytes data) {
    TBmpFixture f;
    f.Bits = bits;
    // The compression must match the depth: 1 is run-length coding at 8 bits a pixel, 2 at 4 bits.
    f.Compression = bits == 8 ? 1 : 2;
    f.Width = width;
    f.Height = height;
    // Left at zero, an 8-bit file would mean a table of 256 colours. Sixteen entries of four bytes
    // keep the table at 64 bytes in both depths, and make 16 the first index out of range.
    f.ColoursUsed = 16;
    f.Palette = Vga16;
    f.Pixels = std::move(data);
    return f;
}

class SoundBitmapTest : public ::testing::TestWithParam<TSoundCase> {};

TEST_P(SoundBitmapTest, DecodesEveryPixelTopRowFirst) {
    const TSoundCase& sound = GetParam();
    const auto bitmap = Decode(sound.File.Build());
    const int height = static_cast<int>(sound.Pixels.size()) / sound.Width;
    ASSERT_EQ(bitmap->Width(), sound.Width);
    ASSERT_EQ(bitmap->Height(), height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < sound.Width; ++x) {
            // The expected pixels start at the top left whichever way the file stores its rows, so
            // y * Width + x finds them for bottom-up and top-down files alike.
            EXPECT_EQ(bitmap->Pixel(x, y),
                      sound.Pixels[static_cast<std::size_t>(y * sound.Width + x)])
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

// The case names go to GoogleTest as they are, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Variants, SoundBitmapTest,
    ::testing::Values(
        TSoundCase{"OneBitAcrossAByte",
                   [] {
                       TBmpFixture f;
                       f.Width = 10;
                       f.Height = 1;
                       f.Bits = 1;
                       f.Palette = {Black, White};
                       // Ten pixels reach two bits into the second byte, where 01 gives black,
                       // white; its other six bits and the two zero bytes are padding up to four
                       // bytes.
                       f.Pixels = {0b10110000, 0b01000000, 0, 0}; // leftmost in the top bit
                       return f;
                   }(),
                   10,
                   {White, Black, White, White, Black, Black, Black, Black, Black, White}},
        TSoundCase{"FourBitOddWidthBottomUp",
                   FourBit({0x3A, 0xC0, 0, 0,   // bottom row: 3, 10, 12
                            0x9F, 0x00, 0, 0}), // top row: 9, 15, 0
                   3,
                   {Red, White, Black, Olive, Lime, Blue}},
        TSoundCase{"FourBitTopDown",
                   [] {
                       TBmpFixture f = FourBit({0x9F, 0x00, 0, 0, 0x3A, 0xC0, 0, 0});
                       // A negative height means that the top row is stored first. The two rows
                       // are swapped against the case before, so the expected pixels stay the
                       // same.
                       f.Height = -2;
                       return f;
                   }(),
                   3,
                   {Red, White, Black, Olive, Lime, Blue}},
        TSoundCase{"EightBitWithAShortColourTable",
                   [] {
                       TBmpFixture f;
                       f.Width = 3;
                       f.Height = 1;
                       f.Bits = 8;
                       f.ColoursUsed = 3;
                       f.Palette = {Red, Lime, Blue};
                       // The indices 2, 0, 1 pick blue, red, lime from a table of just three
                       // entries. The last zero pads the row and is not a fourth pixel.
                       f.Pixels = {2, 0, 1, 0};
                       return f;
                   }(),
                   3,
                   {Blue, Red, Lime}},
        TSoundCase{"CoreHeaderWithThreeByteColours",
                   [] {
                       TBmpFixture f = FourBit({0x3A, 0xC0, 0, 0, 0x9F, 0x00, 0, 0});
                       // A 12-byte header goes with colours of three bytes, not four, so the 16
                       // entries take 48 bytes. Reading them four bytes apart would shift each
                       // colour after the first.
                       f.InfoSize = 12;
                       return f;
                   }(),
                   3,
                   {Red, White, Black, Olive, Lime, Blue}},
        TSoundCase{"SixteenBitDefaultFiveFiveFive",
                   SixteenBit({}, {},
                              {0x1F, 0x00, 0xFF, 0x7F,   // bottom row: blue, white
                               0x00, 0x7C, 0xE0, 0x03}), // top row: red, lime
                   2,
                   {Red, Lime, Blue, White}},
        TSoundCase{"SixteenBitFieldsFiveSixFive",
                   [] {
                       TBmpFixture f = SixteenBit({}, {0xF800, 0x07E0, 0x001F},
                                                  {0x1F, 0x00, 0xFF, 0xFF,   // blue, white
                                                   0x00, 0xF8, 0xE0, 0x07}); // red, lime
                       // Compression 3 is what puts the masks in force. Green then has six bits:
                       // lime is 0x07E0 and white 0xFFFF, where the default layout has 0x03E0 and
                       // 0x7FFF.
                       f.Compression = 3;
                       return f;
                   }(),
                   2,
                   {Red, Lime, Blue, White}},
        TSoundCase{"SixteenBitHalfIntensityRounds",
                   SixteenBit({}, {},
                              {0x10, 0x42, 0x10, 0x42, // 5-5-5 value 16 of 31 in every channel
                               0x10, 0x42, 0x10, 0x42}),
                   2,
                   {0x848484, 0x848484, 0x848484, 0x848484}},
        TSoundCase{"TwentyFourBitRowsPadded",
                   [] {
                       TBmpFixture f;
                       f.Width = 1;
                       f.Height = 2;
                       f.Bits = 24;
                       // Each row is three bytes of colour and one of padding. A reader that took
                       // rows as three bytes apart would start the top row on the padding and get
                       // 0x020300 in place of 0x010203.
                       f.Pixels = {0x30, 0x20, 0x10, 0,  // bottom: red 0x10, green 0x20, blue 0x30
                                   0x03, 0x02, 0x01, 0}; // top
                       return f;
                   }(),
                   1,
                   {0x010203, 0x102030}},
        TSoundCase{"ThirtyTwoBitDefaultIgnoresTheTopByte",
                   [] {
                       TBmpFixture f = WithHeader(40, 0, {});
                       // Byte 3 is the high byte of the first little-endian word, which becomes
                       // 0xEE0000FF; the pixel must still come out as plain blue.
                       f.Pixels[3] = 0xEE;
                       return f;
                   }(),
                   2,
                   {Blue, Red}},
        TSoundCase{"BitFieldsBehindAFortyByteHeader",
                   WithHeader(40, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}), // red low
                   2,
                   {Red, Blue}},
        TSoundCase{"BitFieldsInsideAFiftyTwoByteHeader",
                   WithHeader(52, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}),
                   2,
                   {Red, Blue}},
        TSoundCase{"BitFieldsAndAlphaInsideAFiftySixByteHeader",
                   WithHeader(56, 3, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}),
                   2,
                   {Red, Blue}},
        TSoundCase{"VersionFourHeader",
                   WithHeader(108, 3, {0x0000FF00, 0x000000FF, 0x00FF0000, 0}),
                   2,
                   {Lime, Blue}},
        TSoundCase{"VersionFiveHeaderMasksUnusedWithoutBitFields",
                   WithHeader(124, 0, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}),
                   2,
                   {Blue, Red}},
        TSoundCase{"RunLengthEightEncodedAndAbsolute",
                   RunLength(8, 5, 2,
                             {2, 9,                // bottom row: two reds,
                              0, 3, 10, 12, 15, 0, // lime, blue, white absolute, padded
                              0, 0,                // end of line
                              5, 15,               // top row: five whites
                              0, 1}),              // end of bitmap
                   5,
                   {White, White, White, White, White, Red, Red, Lime, Blue, White}},
        TSoundCase{"RunLengthFourAlternatesNibbles",
                   RunLength(4, 6, 1,
                             {3, 0x9A,          // red, lime, red
                              0, 3, 0xC3, 0xF0, // absolute: blue, olive, white
                              0, 1}),
                   6,
                   {Red, Lime, Red, Blue, Olive, White}},
        TSoundCase{"RunLengthWithoutEndMarkerOnceComplete",
                   RunLength(8, 2, 1, {2, 15}),
                   2,
                   {White, White}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Says is a part of the expected message, not the whole, so a case may leave out the end of the
// wording.
struct TUndefinedCase {
    const char* Name;
    TBmpFixture File;
    std::string Says;
};

std::ostream& operator<<(std::ostream& out, const TUndefinedCase& c) {
    return out << c.Name;
}

class UndefinedPixelTest : public ::testing::TestWithParam<TUndefinedCase> {};

// The pixel array starts at offset 118 (14 + 40 + 64) in every case.
TEST_P(UndefinedPixelTest, IsRefusedNamingTheOffset) {
    const TUndefinedCase& undefined = GetParam();
    try {
        Decode(undefined.File.Build());
        // Reached just when Decode returns without throwing. An exception of a type other than
        // Exception passes the handler by and is reported by GoogleTest as a failure too.
        FAIL() << "accepted";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find(undefined.Says), std::string::npos)
            << error.what();
    }
}

// Messages count rows from the top, though the data starts with the bottom one. In DataEndsEarly,
// 4 x 2 pixels, the first run fills row 1, the end of line moves to row 0 and two pixels follow;
// the six bytes end at 118 + 6 = 124 with (2, 0) next. In RunsOnWithoutAnEndOfLine the second run
// is refused at (2, 1), since a full row does not wrap to the next by itself.
INSTANTIATE_TEST_SUITE_P(
    RunLength, UndefinedPixelTest,
    ::testing::Values(
        TUndefinedCase{"EndsAtOnce", RunLength(8, 1, 1, {0, 1}),
                       "the end of bitmap at offset 118 leaves pixels from (0, 0) on undefined"},
        TUndefinedCase{"DataEndsEarly", RunLength(8, 4, 2, {4, 9, 0, 0, 2, 9}),
                       "the run-length data at offset 124 ends before the end of the bitmap, "
                       "leaving pixels from (2, 0) on undefined"},
        TUndefinedCase{"EndOfLineBeforeTheRowIsFull", RunLength(8, 4, 2, {3, 9, 0, 0, 4, 9}),
                       "the end of line at offset 120 leaves pixels 3 to 3 of row 1 undefined"},
        TUndefinedCase{"DeltaSkipsPixels", RunLength(8, 4, 2, {2, 9, 0, 2, 1, 1, 0, 1}),
                       "the delta at offset 120 at (2, 1) skips pixels"},
        TUndefinedCase{"RunPastTheRowEnd", RunLength(4, 4, 2, {5, 0x99, 0, 0, 4, 0x99, 0, 1}),
                       "the run of 5 pixels at offset 118 from (0, 1) runs past the end of its "
                       "row, 4 pixels wide"},
        TUndefinedCase{"AbsoluteRunPastTheRowEnd",
                       RunLength(8, 4, 2, {2, 9, 0, 3, 1, 1, 1, 0, 0, 1}),
                       "the absolute run of 3 pixels at offset 120 from (2, 1) runs past"},
        TUndefinedCase{"RunsOnWithoutAnEndOfLine", RunLength(8, 2, 2, {2, 9, 2, 9, 0, 1}),
                       "the run of 2 pixels at offset 120 from (2, 1) runs past"},
        TUndefinedCase{"RunPastTheImageEnd", RunLength(8, 2, 1, {2, 9, 0, 0, 1, 9, 0, 1}),
                       "the run at offset 122 lies past the last row"},
        TUndefinedCase{"AbsoluteRunCutShort", RunLength(8, 4, 1, {0, 4, 1, 2, 3}),
                       "the absolute run of 4 pixels at offset 118 needs 4 bytes, 3 remain"},
        TUndefinedCase{"IndexPastTheColourTable",
                       [] {
                           // The first run sets (0, 0) and the second starts at offset 120. The
                           // message names 121, the byte that holds index 16, because the table
                           // ends at 15.
                           TBmpFixture f = RunLength(8, 2, 1, {1, 9, 1, 16, 0, 1});
                           return f;
                       }(),
                       "the pixel (1, 0) at offset 121 has colour index 16, past the colour "
                       "table of 16 colours"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A picture that claims many pixels is refused before memory for them is taken: the data could
// never fill it.
TEST(RunLengthSizeTest, DataTooShortForThePictureIsRefusedBeforeDecoding) {
    try {
        // The 9998 is the shortest data that could fill the picture. A run covers at most 255
        // pixels, so a row of 1000 takes four runs, 8 bytes; 1000 rows take 8000, and the 999 ends
        // of line between them add 1998.
        Decode(RunLength(8, 1000, 1000, {0, 1}).Build());
        FAIL() << "accepted";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what())
                      .find("the run-length data at offset 118 has 2 bytes, fewer than the 9998 "
                            "that 1000 x 1000 pixels need"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
