// The picture-data record: a bitmap read pixel for pixel, and every broken field refused with
// its name and offset before the decoder sees it.
#include "platform/PictureData.h"

#include "raster/Bitmap.h"
#include "raster/Exception.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Keeps only the low 16 bits of `value` and writes the low byte first, the order BMP fields and
// the record's byte count use. 0x1234 becomes 0x34, 0x12.
void Put16(TBytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Built from two Put16 calls, low half first, so the four bytes come out least significant first:
// 126 becomes 126, 0, 0, 0.
void Put32(TBytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
// Overwrites four bytes in place, in the byte order of Put32, and leaves the length alone. The
// caller must see to it that `at + 4` lies within the vector, since nothing is checked here.
void Poke32(TBytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The standard 16-colour palette, 0x00RRGGBB.
const std::uint32_t Vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A 4-bit BMP file of `indices`, given top row first.
TBytes Bmp4(int width, int height, const std::vector<int>& indices, bool topDown = false) {
    // Rows are padded to whole 32-bit units, so the bit count is rounded up before scaling to
    // bytes. Three pixels take 12 bits: (12 + 31) / 32 is 1, giving 4 bytes.
    const int rowBytes = (width * 4 + 31) / 32 * 4;
    // File header, info header and sixteen 4-byte palette entries: 118. With two 4-byte rows the
    // file is 126 bytes long, and the expected messages below depend on these sizes.
    const std::uint32_t pixelsAt = 14 + 40 + 16 * 4;
    TBytes bmp;
    bmp.push_back('B'); // file header: signature,
    bmp.push_back('M');
    Put32(bmp, pixelsAt + rowBytes * height); // file size,
    Put16(bmp, 0);                            // two reserved words,
    Put16(bmp, 0);
    Put32(bmp, pixelsAt);                                               // pixel array offset
    Put32(bmp, 40);                                                     // info header: size,
    Put32(bmp, static_cast<std::uint32_t>(width));                      // width,
    // A negative height is how BMP marks rows stored top first. The cast keeps its two's
    // complement bits, so -2 is written as 0xFFFFFFFE.
    Put32(bmp, static_cast<std::uint32_t>(topDown ? -height : height)); // height,
    Put16(bmp, 1);                                                      // planes,
    Put16(bmp, 4);                                                      // bits per pixel,
    Put32(bmp, 0);                                                      // no compression,
    Put32(bmp, static_cast<std::uint32_t>(rowBytes * height));          // pixel array size,
    Put32(bmp, 3790);                                                   // resolutions,
    Put32(bmp, 3800);
    Put32(bmp, 16); // colours used,
    Put32(bmp, 0);  // all important
    for (std::uint32_t colour : Vga) {
        bmp.push_back(static_cast<std::uint8_t>(colour));       // blue,
        bmp.push_back(static_cast<std::uint8_t>(colour >> 8));  // green,
        bmp.push_back(static_cast<std::uint8_t>(colour >> 16)); // red,
        // Each palette entry is four bytes wide. Without this filler the palette would be too
        // short and the pixel array would start before `pixelsAt`.
        bmp.push_back(0);
    }
    // `stored` counts rows in file order and `y` rows in picture order. Bottom-up files begin with
    // the last picture row, so for a height of 2 the first row written is y = 1.
    for (int stored = 0; stored < height; ++stored) {
        const int y = topDown ? stored : height - 1 - stored;
        TBytes row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            const int index = indices[static_cast<std::size_t>(y * width + x)];
            // Two pixels share a byte, the left one in the high half. Indices 12, 3, 10 become
            // 0xC3, 0xA0, followed by two zero bytes of padding. The OR keeps the left pixel when
            // the right one is added.
            row[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        bmp.insert(bmp.end(), row.begin(), row.end());
    }
    return bmp;
}

// Lays out a length byte, the class name, a 32-bit byte count and the file. With the default name
// the count sits at offset 8 and the file at 12, so a field at file offset n is at record offset n
// + 12. The length has a single byte, so names must stay below 256 characters.
TBytes Record(const TBytes& file, const std::string& className = "TBitmap") {
    TBytes record(1 + className.size());
    record[0] = static_cast<std::uint8_t>(className.size());
    std::copy(className.begin(), className.end(), record.begin() + 1);
    Put32(record, static_cast<std::uint32_t>(file.size()));
    record.insert(record.end(), file.begin(), file.end());
    return record;
}

// The span only borrows the record's bytes, which have to live until the call returns.
std::unique_ptr<TBitmap> Read(const TBytes& record) {
    return ReadPictureData(std::span(record.data(), record.size()));
}

// Three by two pixels: an odd width, so each row ends in a half-used byte and padding.
const std::vector<int> Pixels = {9, 15, 0, 12, 3, 10};

TEST(PictureDataTest, ReadsA4BitBitmapPixelForPixelTopRowFirst) {
    // The record is a temporary that is gone after this statement, so the pixel checks below rely
    // on the bitmap not pointing into it.
    const auto bitmap = Read(Record(Bmp4(3, 2, Pixels)));
    // The size is asserted, not merely expected: with a wrong size the loops would ask for pixels
    // outside the bitmap.
    ASSERT_EQ(bitmap->Width(), 3);
    ASSERT_EQ(bitmap->Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Pixels come back as colours, not palette indices. At (2, 1) the index is Pixels[5] =
            // 10, so 0x00FF00 is expected.
            EXPECT_EQ(bitmap->Pixel(x, y), Vga[Pixels[static_cast<std::size_t>(y * 3 + x)]])
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(PictureDataTest, ReadsATopDownBitmapTheRightWayUp) {
    const auto bitmap = Read(Record(Bmp4(3, 2, Pixels, true)));
    // Opposite corners are enough to show a flip: with the rows swapped, (0, 0) would hold colour
    // 12 and (2, 1) colour 0.
    EXPECT_EQ(bitmap->Pixel(0, 0), Vga[9]);
    EXPECT_EQ(bitmap->Pixel(2, 1), Vga[10]);
}

// One way to break a record. `Make` builds the bytes when the test runs, and `Says` is a fragment
// of the expected message, not the whole of it. `Name` becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct TBrokenRecord {
    const char* Name;
    std::function<TBytes()> Make;
    std::string Says;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of a dump of the object.
std::ostream& operator<<(std::ostream& out, const TBrokenRecord& c) {
    return out << c.Name;
}

// A valid record changed by `change`; the BMP file starts at offset 12 of the record.
TBytes Changed(const std::function<void(TBytes&)>& change) {
    TBytes record = Record(Bmp4(3, 2, Pixels));
    change(record);
    return record;
}

// A record whose BMP file is only `file`, its byte count right.
TBytes Wrapping(TBytes file) {
    // Record takes the count from the shortened file itself, so the count check passes and the
    // refusal has to come from the checks on the file.
    return Record(file);
}

// Changes the dimensions but keeps the palette and the 8 pixel bytes of the 3 x 2 picture. File
// offsets 18 and 22 show up in messages as 30 and 34, because the record puts 12 bytes in front.
TBytes HeaderOnly(std::int32_t width, std::int32_t height) {
    TBytes file = Bmp4(3, 2, Pixels);
    Poke32(file, 18, static_cast<std::uint32_t>(width));
    Poke32(file, 22, static_cast<std::uint32_t>(height));
    return Record(file);
}

class BrokenRecordTest : public ::testing::TestWithParam<TBrokenRecord> {};

TEST_P(BrokenRecordTest, IsRefusedNamingTheFieldAndItsOffset) {
    const TBrokenRecord& broken = GetParam();
    try {
        // Reaching the next line means that nothing was thrown, which fails the case. An exception
        // of a type other than Exception is not caught here and fails the test too.
        Read(broken.Make());
        FAIL() << "accepted";
    } catch (const Exception& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(message.rfind("picture data: ", 0), 0u) << message;
        EXPECT_NE(message.find(broken.Says), std::string::npos) << message;
    }
}

// Offsets in the expected texts count from the start of the record. The extreme sizes check the
// arithmetic as well as the limit: the magnitude of INT_MIN, 2147483648, does not fit a signed
// 32-bit integer, and neither does INT_MAX times 2.
INSTANTIATE_TEST_SUITE_P(
    Record, BrokenRecordTest,
    ::testing::Values(
        TBrokenRecord{"Empty", [] { return TBytes{}; }, "the class-name length at offset 0"},
        TBrokenRecord{"NameCutShort",
                      [] {
                          // The length byte promises seven letters and only two follow.
                          return TBytes{7, 'T', 'B'};
                      },
                      "the class name at offset 1 needs 7 bytes, 2 remain"},
        TBrokenRecord{"AnotherClass", [] { return Record(Bmp4(3, 2, Pixels), "TPicture"); },
                      "the class name at offset 1 is \"TPicture\""},
        TBrokenRecord{"NoClassName", [] { return Record(Bmp4(3, 2, Pixels), ""); },
                      "the class name at offset 1 is \"\""},
        TBrokenRecord{"UnprintableClassName",
                      [] { return Record(Bmp4(3, 2, Pixels), std::string("TBit\x01map", 8)); },
                      "\"TBit\\x01map\""},
        TBrokenRecord{"ByteCountCutShort",
                      [] { return TBytes{7, 'T', 'B', 'i', 't', 'm', 'a', 'p', 1, 2}; },
                      "the byte count at offset 8 needs 4 bytes, 2 remain"},
        TBrokenRecord{"ByteCountBeyondTheEnd",
                      [] { return Changed([](TBytes& r) { r.pop_back(); }); },
                      "the byte count at offset 8 is 126, but 125 bytes follow"},
        TBrokenRecord{"BytesLeftOver", [] { return Changed([](TBytes& r) { r.push_back(0); }); },
                      "1 bytes are left over at offset 138"},
        TBrokenRecord{"NotABitmap", [] { return Changed([](TBytes& r) { r[12] = 'G'; }); },
                      "the bitmap signature at offset 12 is \"GM\""},
        TBrokenRecord{"TooShortForTheHeaders",
                      [] {
                          // The signature is right, so the case gets past that check and fails on
                          // length alone.
                          return Wrapping({'B', 'M', 0, 0});
                      },
                      "has 4 bytes, too few for its headers"},
        TBrokenRecord{"UnknownInfoHeaderSize",
                      [] { return Changed([](TBytes& r) { Poke32(r, 26, 41); }); },
                      "the bitmap info header size at offset 26 is 41"},
        TBrokenRecord{"InfoHeaderCutShort",
                      [] {
                          TBytes file = Bmp4(3, 2, Pixels);
                          // Thirty bytes hold the 14-byte file header and 16 bytes of the info
                          // header, including the size field that claims 40.
                          file.resize(30);
                          return Wrapping(file);
                      },
                      "the bitmap info header at offset 26 needs 40 bytes, 16 remain"},
        TBrokenRecord{"ZeroWidth", [] { return HeaderOnly(0, 2); },
                      "the bitmap width at offset 30 is 0"},
        TBrokenRecord{"NegativeWidth", [] { return HeaderOnly(-3, 2); },
                      "the bitmap width at offset 30 is -3"},
        TBrokenRecord{"ZeroHeight", [] { return HeaderOnly(3, 0); },
                      "the bitmap height at offset 34 is 0"},
        TBrokenRecord{"BeyondThePixelCap", [] { return HeaderOnly(4096, 4096); },
                      "4096 x 4096 at offset 30 exceeds the limit"},
        TBrokenRecord{"LowestHeight", [] { return HeaderOnly(1, INT_MIN); },
                      "1 x 2147483648 at offset 30 exceeds the limit"},
        TBrokenRecord{"WidestWidth", [] { return HeaderOnly(INT_MAX, -2); },
                      "2147483647 x 2 at offset 30 exceeds the limit"},
        TBrokenRecord{"ThreeBitsPerPixel", [] { return Changed([](TBytes& r) { r[40] = 3; }); },
                      "the bits per pixel at offset 40 are 3"},
        TBrokenRecord{"PixelArrayBeyondTheFile",
                      [] { return Changed([](TBytes& r) { Poke32(r, 22, 131); }); },
                      "the pixel array offset at offset 22 is 131"},
        TBrokenRecord{"PixelArrayInsideTheHeaders",
                      [] { return Changed([](TBytes& r) { Poke32(r, 22, 20); }); },
                      "the pixel array offset at offset 22 is 20"},
        TBrokenRecord{"PixelArrayCutShort",
                      [] {
                          TBytes file = Bmp4(3, 2, Pixels);
                          // Drops one stored row. The array still starts at file offset 118, but
                          // the file now ends at 122, leaving 4 of the 8 bytes needed.
                          file.resize(file.size() - 4);
                          return Wrapping(file);
                      },
                      "the pixel array at offset 130 needs 8 bytes for 3 x 2 pixels, 4 are "
                      "present"},
        TBrokenRecord{"CompressionTheDecoderRefuses",
                      [] {
                          return Changed([](TBytes& r) {
                              // The depth has to change too, because RLE4 would match the original
                              // 4 bits. Only the low byte is set; the high one is already zero.
                              r[40] = 8;        // eight bits per pixel ...
                              Poke32(r, 42, 2); // ... run-length coded as four
                          });
                      },
                      "the compression at offset 42 is 2 (RLE4), which does not apply to 8 bits "
                      "per pixel"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
