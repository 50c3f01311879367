// Broken pictures inside a sound picture-data record: each is refused, and the message names
// the field at fault and its offset from the start of the record. The bitmap file starts at
// offset 12 of the record (a 1-byte length, "TBitmap", a 4-byte count), so a field at offset f
// of the file is named at 12 + f.
#include "platform/PictureData.h"
#include "raster/Bitmap.h"
#include "raster/Exception.h"
#include "tests/common/BmpFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// 3 x 2 at 4 bits with the 16-colour table: the pixel array at file offset 118, record 130.
TBmpFixture Sound() {
    TBmpFixture f;
    f.Width = 3;
    f.Height = 2;
    f.ColoursUsed = 16;
    f.Palette = Vga16;
    // Rows are stored bottom first, two indexes to a byte with the high half first, and each row
    // is padded to 4 bytes: 3A C0 is the lower row (3, 10, 12), 9F 00 the upper one (9, 15, 0).
    // The file is then 14 + 40 + 64 + 8 = 126 bytes long and the record 138, the sizes the
    // messages below count with.
    f.Pixels = {0x3A, 0xC0, 0, 0, 0x9F, 0x00, 0, 0};
    return f;
}

TBytes Recorded(const TBmpFixture& f) {
    return PictureRecord(f.Build());
}

// Alters the fixture before the file is built, so the file is written with the new value: InfoSize
// = 12, for instance, gives a file with the short header. Each call starts from a fresh Sound(),
// so no case sees another's change.
TBytes Changed(const std::function<void(TBmpFixture&)>& change) {
    TBmpFixture f = Sound();
    change(f);
    return Recorded(f);
}

// The sound record with its bytes changed after it was built.
TBytes Poked(const std::function<void(TBytes&)>& change) {
    // The change gets the whole record, so its offsets include the 12 bytes before the file: the
    // info header size, at 14 in the file, is poked at 26.
    TBytes record = Recorded(Sound());
    change(record);
    return record;
}

// Compression 1 is the 8-bit run-length coding of bitmap files. The height is signed because a
// negative one stands for rows stored top-down.
TBytes RunLength8(std::int32_t height, TBytes data) {
    return Changed([&](TBmpFixture& f) {
        f.Bits = 8;
        f.Compression = 1;
        f.Height = height;
        f.Pixels = data;
    });
}

// With a 40-byte header the masks follow it; with 52 or 56 bytes they are its last fields. Either
// way red lies at 12 + 14 + 40 = 66 of the record, green at 70, blue at 74 and alpha, if given, at
// 78.
TBytes BitFields16(std::uint32_t infoSize, std::vector<std::uint32_t> masks) {
    return Changed([&](TBmpFixture& f) {
        f.InfoSize = infoSize;
        f.Bits = 16;
        f.Compression = 3;
        f.ColoursUsed = 0;
        f.Palette.clear();
        f.Masks = masks;
        // A row of 3 pixels takes 6 bytes, padded to 8, so two rows fill these 16 bytes and the
        // pixel data is complete whatever the masks are.
        f.Pixels = TBytes(16, 0);
    });
}

// Make is a function so that a record is built when its test runs, not when the cases are
// registered. Says may stop in the middle of a message: only the part it holds is compared.
struct TBadPicture {
    const char* Name;
    std::function<TBytes()> Make;
    std::string Says;
};

// gtest prints a parameter with this operator; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const TBadPicture& c) {
    return out << c.Name;
}

class BadPictureTest : public ::testing::TestWithParam<TBadPicture> {};

TEST_P(BadPictureTest, IsRefusedNamingTheFieldAndItsOffset) {
    const TBadPicture& bad = GetParam();
    const TBytes record = bad.Make();
    try {
        ReadPictureData(std::span(record.data(), record.size()));
        // Getting here means the record was read, and FAIL() ends the test. The handler takes
        // Exception alone; anything else thrown goes on to gtest, which reports it as a failure.
        FAIL() << "accepted";
    } catch (const Exception& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at position 0, so this tests for the
        // prefix.
        EXPECT_EQ(message.rfind("picture data: ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.Says), std::string::npos) << message;
    }
}

// The fixture itself is sound, so each case below fails for what it breaks.
TEST(BadPictureTest, TheUnbrokenFixtureIsRead) {
    const TBytes record = Recorded(Sound());
    const auto bitmap = ReadPictureData(std::span(record.data(), record.size()));
    // The top left pixel comes from the row stored second and has index 9; pixel (2, 1) ends the
    // row stored first and has index 12. With the rows left in file order, (0, 0) would get index
    // 3 instead.
    EXPECT_EQ(bitmap->Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(bitmap->Pixel(2, 1), 0x0000FFu);
}

// Faults in the 12 bytes before the bitmap file. 255 is the longest name a 1-byte length can
// state: once only 7 bytes follow it, once the name is complete and is refused for what it says.
// For the byte count, 138 - 12 = 126 bytes really follow.
INSTANTIATE_TEST_SUITE_P(
    Record, BadPictureTest,
    ::testing::Values(
        TBadPicture{"OneByte", [] { return TBytes{7}; },
                    "the class name at offset 1 needs 7 bytes, 0 remain"},
        TBadPicture{"NameLength255Short",
                    [] { return TBytes{255, 'T', 'B', 'i', 't', 'm', 'a', 'p'}; },
                    "the class name at offset 1 needs 255 bytes, 7 remain"},
        TBadPicture{"NameLength255",
                    [] { return PictureRecord(Sound().Build(), std::string(255, 'B')); },
                    "the class name at offset 1 is \"BBBB"},
        TBadPicture{"ByteCountAllOnes",
                    [] { return Poked([](TBytes& r) { PokeLe32(r, 8, 0xFFFFFFFF); }); },
                    "the byte count at offset 8 is 4294967295, but 126 bytes follow"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A field is named at 12 + 14 + its place in the info header: the planes at 12 give 38, the bits
// at 14 give 40, the compression at 16 gives 42. With the header relabelled as 52 bytes the table
// would start at 66 of the file, where 126 - 66 = 60 bytes remain.
INSTANTIATE_TEST_SUITE_P(
    Headers, BadPictureTest,
    ::testing::Values(
        TBadPicture{"InfoHeaderSize0", [] { return Poked([](TBytes& r) { PokeLe32(r, 26, 0); }); },
                    "the bitmap info header size at offset 26 is 0; known sizes are"},
        TBadPicture{"InfoHeaderSize13",
                    [] { return Poked([](TBytes& r) { PokeLe32(r, 26, 13); }); },
                    "the bitmap info header size at offset 26 is 13"},
        TBadPicture{"InfoHeaderSize200",
                    [] { return Poked([](TBytes& r) { PokeLe32(r, 26, 200); }); },
                    "the bitmap info header size at offset 26 is 200"},
        // A 40-byte header relabelled: the colour table moves behind the longer header and
        // past the end of the file.
        TBadPicture{"InfoHeaderSize52",
                    [] { return Poked([](TBytes& r) { PokeLe32(r, 26, 52); }); },
                    "the colour table at offset 78 needs 64 bytes for 16 colours, 60 remain"},
        TBadPicture{"InfoHeaderSize56",
                    [] { return Poked([](TBytes& r) { PokeLe32(r, 26, 56); }); },
                    "the colour table at offset 82 needs 64 bytes for 16 colours, 56 remain"},
        TBadPicture{"Bits0", [] { return Changed([](TBmpFixture& f) { f.Bits = 0; }); },
                    "the bits per pixel at offset 40 are 0"},
        TBadPicture{"Bits2", [] { return Changed([](TBmpFixture& f) { f.Bits = 2; }); },
                    "the bits per pixel at offset 40 are 2"},
        TBadPicture{"Bits64", [] { return Changed([](TBmpFixture& f) { f.Bits = 64; }); },
                    "the bits per pixel at offset 40 are 64"},
        TBadPicture{"CoreHeader16Bits",
                    [] {
                        // The 12-byte header has 16-bit sides, so the bits per pixel come sooner,
                        // at place 10: 12 + 14 + 10 = 36 instead of 40.
                        return Changed([](TBmpFixture& f) {
                            f.InfoSize = 12;
                            f.Bits = 16;
                            f.Palette.clear();
                        });
                    },
                    "the bits per pixel at offset 36 are 16; a 12-byte header allows"},
        TBadPicture{"Planes0", [] { return Changed([](TBmpFixture& f) { f.Planes = 0; }); },
                    "the planes at offset 38 are 0; a bitmap has 1"},
        TBadPicture{"Planes2", [] { return Changed([](TBmpFixture& f) { f.Planes = 2; }); },
                    "the planes at offset 38 are 2"},
        TBadPicture{"UnknownCompression",
                    [] { return Changed([](TBmpFixture& f) { f.Compression = 4; }); },
                    "the compression at offset 42 is 4; known are"},
        TBadPicture{"BitFieldsAt8Bits",
                    [] {
                        // Compression 3 is known and 8 bits is a known depth; it is the pair that
                        // is refused.
                        return Changed([](TBmpFixture& f) {
                            f.Bits = 8;
                            f.Compression = 3;
                        });
                    },
                    "the compression at offset 42 is 3 (bit fields), which does not apply to 8"},
        TBadPicture{"Size65535Squared",
                    [] {
                        // 65535 is the most a 16-bit side can hold. The product, 4294836225, does
                        // not fit a signed 32-bit integer.
                        return Changed([](TBmpFixture& f) {
                            f.InfoSize = 12;
                            f.Width = 65535;
                            f.Height = 65535;
                        });
                    },
                    "the bitmap size 65535 x 65535 at offset 30 exceeds the limit of 4194304"},
        TBadPicture{"Size468By2To20",
                    [] {
                        // Neither side passes 4194304 alone, but the product is 490733568. The
                        // fixture still holds 8 bytes of pixels, so the message also shows that
                        // the size is judged before the missing pixels.
                        return Changed([](TBmpFixture& f) {
                            f.Width = 468;
                            f.Height = 1 << 20;
                        });
                    },
                    "the bitmap size 468 x 1048576 at offset 30 exceeds the limit"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The count of colours, at 12 + 14 + 32 = 58, is held against the depth first: 17 entries need 68
// bytes and 72 follow the header, so a length check alone would let them through. In
// PixelsInsideThePalette, 100 and 118 count from the start of the file, while the field's own
// offset, 22, counts from the record.
INSTANTIATE_TEST_SUITE_P(
    ColourTable, BadPictureTest,
    ::testing::Values(
        TBadPicture{"ColoursUsed17At4Bits",
                    [] { return Changed([](TBmpFixture& f) { f.ColoursUsed = 17; }); },
                    "the colours used at offset 58 are 17; at 4 bits per pixel there are at "
                    "most 16"},
        TBadPicture{"ColoursUsed257At8Bits",
                    [] {
                        return Changed([](TBmpFixture& f) {
                            f.Bits = 8;
                            f.ColoursUsed = 257;
                        });
                    },
                    "the colours used at offset 58 are 257; at 8 bits per pixel there are at "
                    "most 256"},
        TBadPicture{"ColoursUsedAllOnes",
                    [] { return Changed([](TBmpFixture& f) { f.ColoursUsed = 0xFFFFFFFF; }); },
                    "the colours used at offset 58 are 4294967295"},
        TBadPicture{"ColoursUsedAllOnesAt24Bits",
                    [] {
                        // No limit by depth is reported at 24 bits, so the size of the table is
                        // what fails: 4294967295 x 4 = 17179869180. In 32 bits the product would
                        // wrap to 4294967292 and the message would not match.
                        return Changed([](TBmpFixture& f) {
                            f.Bits = 24;
                            f.ColoursUsed = 0xFFFFFFFF;
                        });
                    },
                    "the colour table at offset 66 needs 17179869180 bytes for 4294967295 "
                    "colours"},
        TBadPicture{"PaletteCutShort",
                    [] {
                        TBytes file = Sound().Build();
                        // Cut before PictureRecord wraps it, so that the byte count agrees with
                        // the shorter file and the table, with 30 of its 64 bytes, is what fails.
                        file.resize(14 + 40 + 30);
                        return PictureRecord(file);
                    },
                    "the colour table at offset 66 needs 64 bytes for 16 colours, 30 remain"},
        TBadPicture{"PixelsInsideThePalette",
                    [] { return Changed([](TBmpFixture& f) { f.PixelsAt = 100; }); },
                    "the pixel array offset at offset 22 is 100, inside the headers and colour "
                    "table, which end at 118"},
        TBadPicture{"IndexPastThePalette",
                    [] {
                        return Changed([](TBmpFixture& f) {
                            f.ColoursUsed = 3;
                            f.Palette.resize(3);
                            // The lower row has indexes 1, 2 and 0, all within three colours; only
                            // the 5 that opens the upper row is past them.
                            f.Pixels = {0x12, 0x00, 0, 0, 0x50, 0x00, 0, 0};
                        });
                    },
                    // 14 + 40 + 3 x 4 = 66: the top row is stored second, at 70
                    "the pixel (0, 0) at offset 82 has colour index 5, past the colour table "
                    "of 3 colours"}),
    [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(
    BitMasks, BadPictureTest,
    ::testing::Values(
        TBadPicture{"ZeroMask",
                    [] {
                        return BitFields16(40, {0, 0x03E0, 0x001F});
                    },
                    "the red mask at offset 66 is 0"},
        TBadPicture{"OverlappingMasks",
                    [] {
                        // Red and green share bit 10 (0x0400). Each is one run by itself, so the
                        // overlap is the only fault, and it is put on the later mask.
                        return BitFields16(40, {0x7C00, 0x07E0, 0x001F});
                    },
                    "the green mask at offset 70 0x000007E0 overlaps the masks before it"},
        TBadPicture{"ScatteredMask",
                    [] {
                        // 0x15 is binary 10101: three bits with gaps between them, overlapping
                        // neither red nor green.
                        return BitFields16(40, {0x7C00, 0x03E0, 0x0015});
                    },
                    "the blue mask at offset 74 0x00000015 is not one run of adjacent bits"},
        TBadPicture{"MaskWiderThanThePixel",
                    [] {
                        // Bits 16 to 20 form one run and overlap nothing, but a 16-bit pixel ends
                        // at bit 15.
                        return BitFields16(52, {0x1F0000, 0x03E0, 0x001F});
                    },
                    "the red mask at offset 66 0x001F0000 reaches beyond the 16 bits"},
        TBadPicture{"AlphaOverlapsAColour",
                    [] {
                        // Bits 15 and 0 are not one run, and bit 0 also belongs to blue. The
                        // expected message is the one about the run, so that test has to come
                        // before the one for overlaps.
                        return BitFields16(56, {0x7C00, 0x03E0, 0x001F, 0x8001});
                    },
                    "the alpha mask at offset 78 0x00008001 is not one run"},
        TBadPicture{"MasksCutShort",
                    [] {
                        TBytes file = BitFields16(40, {0x7C00, 0x03E0, 0x001F});
                        file.resize(12 + 14 + 40 + 6);
                        // Here the record itself was cut, so its byte count must be lowered to the
                        // 60 bytes left. Otherwise the count would be refused and the masks never
                        // reached.
                        PokeLe32(file, 8, 14 + 40 + 6);
                        return file;
                    },
                    "the bit masks at offset 66 need 12 bytes, 6 remain"}),
    [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(
    RunLength, BadPictureTest,
    ::testing::Values(
        // The pixel array of these starts at 14 + 40 + 16 x 4 = 118 of the file, 130 of the
        // record; each row is 3 pixels wide.
        TBadPicture{"OnlyAnEndOfBitmap",
                    [] {
                        return RunLength8(2, {0, 1});
                    },
                    "the run-length data at offset 130 has 2 bytes, fewer than the 6 that 3 x 2 "
                    "pixels need"},
        TBadPicture{"DataCutShort",
                    [] {
                        // A pair n, c with n above 0 sets n pixels to index c; 0, 0 ends a row and
                        // 0, 1 the bitmap. Three pixels fill the lower row, one starts the upper
                        // row, and the data stops at 130 + 6 = 136. Six bytes just meet the
                        // minimum that the case above misses.
                        return RunLength8(2, {3, 9, 0, 0, 1, 9});
                    },
                    "the run-length data at offset 136 ends before the end of the bitmap, "
                    "leaving pixels from (1, 0) on undefined"},
        TBadPicture{"EndOfBitmapEarly",
                    [] {
                        // The same pixels, but closed by an end-of-bitmap mark, so the offset is
                        // that of the mark.
                        return RunLength8(2, {3, 9, 0, 0, 1, 9, 0, 1});
                    },
                    "the end of bitmap at offset 136 leaves pixels from (1, 0) on undefined"},
        TBadPicture{"RunPastTheRowEnd",
                    [] {
                        return RunLength8(2, {4, 9, 0, 0, 3, 9, 0, 1});
                    },
                    "the run of 4 pixels at offset 130 from (0, 1) runs past the end of its row"},
        TBadPicture{"RunPastTheImageEnd",
                    [] {
                        // Both rows are full after 6 bytes. The row end at 136 is not what is
                        // refused; the run after it, at 138, is.
                        return RunLength8(2, {3, 9, 0, 0, 3, 9, 0, 0, 1, 9, 0, 1});
                    },
                    "the run at offset 138 lies past the last row of the bitmap"},
        TBadPicture{"DeltaSkippingPixels",
                    [] {
                        // After one pixel the delta 0, 2, 1, 0 moves one to the right and no row
                        // up, from (1, 1) to (2, 1), which would leave (1, 1) without a value.
                        return RunLength8(2, {1, 9, 0, 2, 1, 0, 0, 0, 3, 9, 0, 1});
                    },
                    "the delta at offset 132 at (1, 1) skips pixels"},
        TBadPicture{"TopDown",
                    [] {
                        // The data fills both rows and is properly ended, so the sign of the
                        // height is the only fault.
                        return RunLength8(-2, {3, 9, 0, 0, 3, 9, 0, 1});
                    },
                    "the bitmap height at offset 34 is -2: a run-length coded bitmap is stored "
                    "bottom-up"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
