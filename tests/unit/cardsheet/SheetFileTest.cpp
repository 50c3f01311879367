/*
 * Checks the generated asset files byte by byte. Committed copies are compared with fresh output,
 * and the sheet's bitmap is checked region by region: header fields, colour table, pixels and row
 * padding. The bitmap has 118 bytes of headers and colours, then 245 rows of 236 bytes, bottom row
 * first, with two pixels to a byte. These offsets are written out as numbers here, so a changed
 * layout in the writer makes the tests fail.
 */
#include "tests/unit/cardsheet/SheetTestSupport.h"
#include "tools/cardsheet/SheetFiles.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Built on the first call and kept until the program ends, so the tests can index it per pixel
// without encoding the sheet again.
const Bytes& SheetBmp() {
    static const Bytes bmp = CardSheetBmp(TheSheet());
    return bmp;
}

// The committed files are what the program and the icon theme ship; they must be exactly what
// the art in the source draws, or one of them was edited without the other.
struct TAssetCase {
    // Relative to the source directory, as ReadSourceFile expects.
    const char* Path;
    // A plain function pointer: the lambdas given below convert to it only because they capture
    // nothing.
    Bytes (*Generate)();
};

// Google Test finds this by argument type and uses it to name the case in its messages; otherwise
// it would print the struct's raw bytes.
void PrintTo(const TAssetCase& asset, std::ostream* out) {
    *out << asset.Path;
}

class CommittedAsset : public testing::TestWithParam<TAssetCase> {};

TEST_P(CommittedAsset, IsWhatTheGeneratorWrites) {
    // Throws if the file cannot be opened, which fails the case before any comparison.
    const Bytes committed = ReadSourceFile(GetParam().Path);
    const Bytes generated = GetParam().Generate();
    ASSERT_EQ(committed.size(), generated.size());
    // Comparing inside EXPECT_TRUE keeps the bytes of both files out of the failure message.
    EXPECT_TRUE(committed == generated)
        << GetParam().Path << " differs from the art; rebuild it with the regenerate-assets target";
}

INSTANTIATE_TEST_SUITE_P(
    Assets, CommittedAsset,
    testing::Values(TAssetCase{"assets/cards.bmp", [] { return CardSheetBmp(TheSheet()); }},
                    TAssetCase{"assets/cards.picture", [] { return CardSheetPicture(TheSheet()); }},
                    TAssetCase{"assets/velmora.ico", [] { return VelmoraIco(); }},
                    TAssetCase{"assets/velmora-16.png", [] { return VelmoraPng(16); }},
                    TAssetCase{"assets/velmora-32.png", [] { return VelmoraPng(32); }},
                    TAssetCase{"assets/velmora-48.png", [] { return VelmoraPng(48); }},
                    TAssetCase{"assets/velmora-64.png", [] { return VelmoraPng(64); }},
                    TAssetCase{"assets/velmora-128.png", [] { return VelmoraPng(128); }},
                    TAssetCase{"assets/velmora-256.png", [] { return VelmoraPng(256); }}));

// One little-endian number in the bitmap's headers, with its offset from the start of the file.
struct THeaderField {
    const char* Name;
    std::size_t Offset;
    int Size; // 2 or 4 bytes
    std::uint32_t Value;
};

void PrintTo(const THeaderField& field, std::ostream* out) {
    *out << field.Name << " at " << field.Offset;
}

class SheetHeader : public testing::TestWithParam<THeaderField> {};

TEST_P(SheetHeader, HoldsTheStoredValue) {
    const THeaderField& field = GetParam();
    // Any Size other than 2 is read as four bytes.
    const std::uint32_t value =
        field.Size == 2 ? Le16(SheetBmp(), field.Offset) : Le32(SheetBmp(), field.Offset);
    EXPECT_EQ(value, field.Value) << field.Name;
}

// The sizes depend on each other: 14 + 40 header bytes and 16 colours of 4 bytes put the pixels at
// 118, 236 * 245 gives 57820 bytes of pixels, and together they make 57938.
INSTANTIATE_TEST_SUITE_P(
    Fields, SheetHeader,
    testing::Values(THeaderField{"signature", 0, 2, 0x4D42}, // "BM"
                    THeaderField{"file size", 2, 4, 57938}, THeaderField{"reserved 1", 6, 2, 0},
                    THeaderField{"reserved 2", 8, 2, 0},
                    THeaderField{"pixel array offset", 10, 4, 118},
                    THeaderField{"info header size", 14, 4, 40}, THeaderField{"width", 18, 4, 468},
                    THeaderField{"height", 22, 4, 245}, THeaderField{"planes", 26, 2, 1},
                    THeaderField{"bits per pixel", 28, 2, 4}, THeaderField{"compression", 30, 4, 0},
                    THeaderField{"pixel array size", 34, 4, 57820},
                    THeaderField{"horizontal resolution", 38, 4, 3790},
                    THeaderField{"vertical resolution", 42, 4, 3800},
                    THeaderField{"colours used", 46, 4, 16},
                    THeaderField{"important colours", 50, 4, 0}),
    [](const testing::TestParamInfo<THeaderField>& info) {
        // Test names may not contain spaces, so "file size" becomes "file_size". The names must
        // also stay distinct within the suite.
        std::string name = info.param.Name;
        for (char& c : name) {
            if (c == ' ') {
                c = '_';
            }
        }
        return name;
    });

TEST(SheetFile, SizesAgree) {
    EXPECT_EQ(SheetBmp().size(), 57938u);
    // A row of 468 pixels takes 234 bytes at 4 bits each, padded to 236, the next multiple of 4.
    EXPECT_EQ(118u + 236u * 245u, SheetBmp().size());
}

TEST(SheetFile, CarriesTheStandardSixteenColoursInOrderAsBlueGreenRedZero) {
    // black, maroon, green, olive, navy, purple, teal, silver,
    // gray, red, lime, yellow, blue, fuchsia, aqua, white
    const std::uint8_t rgb[16][3] = {
        {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
        {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
        {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
        {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
    };
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        // The colour table follows the 54 header bytes. Red, colour 9, starts at 54 + 36 = 90 and
        // is stored as 00 00 FF 00.
        const std::size_t at = 54 + 4 * i;
        EXPECT_EQ(SheetBmp()[at], rgb[i][2]);
        EXPECT_EQ(SheetBmp()[at + 1], rgb[i][1]);
        EXPECT_EQ(SheetBmp()[at + 2], rgb[i][0]);
        EXPECT_EQ(SheetBmp()[at + 3], 0);
    }
}

TEST(SheetFile, PictureRecordWrapsTheBitmapFileWithNothingLeftOver) {
    const Bytes record = CardSheetPicture(TheSheet());
    // The record puts 12 bytes before the file: a length byte, the 7 letters of the class name
    // without a terminator, and a 4-byte size. 57938 + 12 = 57950.
    ASSERT_EQ(record.size(), 57950u);
    EXPECT_EQ(record[0], 7);
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 8), "TBitmap");
    EXPECT_EQ(Le32(record, 8), 57938u);
    EXPECT_TRUE(Bytes(record.begin() + 12, record.end()) == SheetBmp());
}

// Pixel (x, y) is nibble x mod 2 (0 the high one) of byte 118 + (244 - y) * 236 + x / 2.
int StoredPixel(const Bytes& file, int x, int y) {
    const std::uint8_t byte = file.at(118 + static_cast<std::size_t>(244 - y) * 236 + x / 2);
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

TEST(SheetFile, EveryStoredPixelIsTheDrawnOne) {
    int mismatches = 0;
    for (int y = 0; y < SheetHeight; ++y) {
        for (int x = 0; x < SheetWidth; ++x) {
            // The increment runs only for a differing pixel, so all of them are counted but just
            // the first five are reported.
            if (StoredPixel(SheetBmp(), x, y) != TheSheet().Pixel(x, y) && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

struct TAddressCase {
    int X;
    int Y;
    std::size_t Byte;
    bool HighNibble;
};

void PrintTo(const TAddressCase& c, std::ostream* out) {
    *out << "pixel (" << c.X << ", " << c.Y << ") in byte " << c.Byte
         << (c.HighNibble ? " high" : " low");
}

class SheetPixelAddress : public testing::TestWithParam<TAddressCase> {};

// Reads from byte positions given by hand, so it does not rely on the arithmetic in StoredPixel.
TEST_P(SheetPixelAddress, ComesFromTheRightNibble) {
    const TAddressCase& c = GetParam();
    const std::uint8_t byte = SheetBmp().at(c.Byte);
    const int stored = c.HighNibble ? byte >> 4 : byte & 0x0F;
    EXPECT_EQ(stored, TheSheet().Pixel(c.X, c.Y));
}

// For (325, 196), stored row 244 - 196 = 48 starts at 118 + 11328, and 325 / 2 = 162 leads to byte
// 11608; x is odd, so it is the low nibble.
INSTANTIATE_TEST_SUITE_P(
    Points, SheetPixelAddress,
    testing::Values(TAddressCase{0, 244, 118, true}, // bottom row is stored first
                    TAddressCase{1, 244, 118, false}, TAddressCase{100, 244, 118 + 50, true},
                    TAddressCase{467, 244, 118 + 233, false},  // last pixel: low nibble, byte 233
                    TAddressCase{0, 0, 118 + 244 * 236, true}, // top row is stored last
                    TAddressCase{467, 0, 118 + 244 * 236 + 233, false},
                    TAddressCase{325, 196, 118 + 48 * 236 + 162, false}));

TEST(SheetFile, RowPaddingIsZero) {
    for (int row = 0; row < SheetHeight; ++row) {
        const std::size_t start = 118 + static_cast<std::size_t>(row) * 236;
        // Pixels fill bytes 0 to 233 of a stored row, which leaves 234 and 235 as padding.
        EXPECT_EQ(SheetBmp()[start + 234], 0) << "stored row " << row;
        EXPECT_EQ(SheetBmp()[start + 235], 0) << "stored row " << row;
    }
}

} // namespace
