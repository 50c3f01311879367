// Our bitmap decoder against Qt's reader, on the committed card sheet and on sound files of
// each kind both read: the same picture, pixel for pixel.
#include "platform/PictureData.h"
#include "raster/Bitmap.h"
#include "raster/BmpDecoder.h"
#include "tests/common/BmpFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

::testing::AssertionResult SameAsQt(const TBitmap& ours, const TBytes& file) {
    // The format is named so that Qt does not guess it from the data. Converting to RGB32 gives
    // palette and 24-bit files one pixel layout to compare. A failed read stays null through the
    // conversion, so one check afterwards is enough.
    const QImage theirs =
        QImage::fromData(QByteArrayView(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())),
                         "BMP")
            .convertToFormat(QImage::Format_RGB32);
    if (theirs.isNull()) {
        return ::testing::AssertionFailure() << "Qt cannot read the file";
    }
    // Sizes are compared first, so that the loops below stay inside both images.
    if (theirs.width() != ours.Width() || theirs.height() != ours.Height()) {
        return ::testing::AssertionFailure()
               << "Qt reads " << theirs.width() << " x " << theirs.height() << ", we read "
               << ours.Width() << " x " << ours.Height();
    }
    for (int y = 0; y < ours.Height(); ++y) {
        for (int x = 0; x < ours.Width(); ++x) {
            // Qt returns opaque pixels with 0xFF in the top byte, while our bitmap leaves it zero.
            // The mask turns 0xFFFF0000 into 0x00FF0000.
            const TPixel want = theirs.pixel(x, y) & 0x00FFFFFF;
            if (ours.Pixel(x, y) != want) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << ours.Pixel(x, y)
                       << ", Qt reads " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PictureDecodeTest, TheCommittedCardSheetDecodesAsQtDecodesIt) {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/assets/cards.picture"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const TBytes record(bytes.begin(), bytes.end());
    const auto sheet = ReadPictureData(std::span(record.data(), record.size()));
    // A fixed size catches a changed sheet, which a comparison with Qt alone would let through.
    ASSERT_EQ(sheet->Width(), 468);
    ASSERT_EQ(sheet->Height(), 245);
    // The record's BMP file follows the class name "TBitmap" and the byte count: 12 bytes.
    EXPECT_TRUE(SameAsQt(*sheet, TBytes(record.begin() + 12, record.end())));
}

// Five pixels make each uncompressed row need padding: 3 bytes grow to 4 at 4 bits, 5 to 8 at 8
// bits, and 15 to 16 at 24 bits. `pixels` must already contain it.
TBmpFixture Kind(std::uint16_t bits, std::uint32_t compression, TBytes pixels) {
    TBmpFixture f;
    f.Width = 5;
    f.Height = 2;
    f.Bits = bits;
    f.Compression = compression;
    if (bits <= 8) {
        // The count matters at 8 bits, where zero would mean 256 entries. The pixel data therefore
        // keeps to indices below 16.
        f.ColoursUsed = 16;
        f.Palette = Vga16;
    }
    f.Pixels = std::move(pixels);
    return f;
}

TEST(PictureDecodeTest, SoundFilesOfEveryKindDecodeAsQtDecodesThem) {
    // Rows are given bottom first. In the RLE8 data, 2, 9 is a run of two nines; 0, 3 introduces
    // three literal pixels plus a padding byte; 0, 0 ends the row; 5, 15 fills the next one; 0, 1
    // ends the picture. No pixel is skipped, so none depends on a decoder's background colour.
    const std::vector<std::pair<const char*, TBmpFixture>> files = {
        {"4-bit", Kind(4, 0, {0x12, 0x34, 0x50, 0, 0xAB, 0xCD, 0xE0, 0})},
        {"8-bit", Kind(8, 0, {1, 2, 3, 4, 5, 0, 0, 0, 11, 12, 13, 14, 15, 0, 0, 0})},
        {"24-bit", Kind(24, 0, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 0,
                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 0})},
        {"RLE8", Kind(8, 1, {2, 9, 0, 3, 10, 12, 14, 0, 0, 0, 5, 15, 0, 1})},
        {"RLE4", Kind(4, 2, {2, 0x9A, 0, 3, 0xC3, 0xE0, 0, 0, 5, 0xF0, 0, 1})},
    };
    for (const auto& [name, fixture] : files) {
        const TBytes file = fixture.Build();
        // DecodeBmp takes the bare BMP file, without the class name and byte count that
        // ReadPictureData expects.
        const auto ours = DecodeBmp(std::span(file.data(), file.size()), MaxPicturePixels);
        EXPECT_TRUE(SameAsQt(*ours, file)) << name;
    }
}

// The fuzzer starts from these: one refused would leave its kind of file unexplored.
TEST(PictureDecodeTest, EverySeedOfThePictureFuzzerIsASoundPicture) {
    const QDir seeds(QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/corpus/picture_data"));
    const QStringList names = seeds.entryList(QDir::Files);
    // A missing or empty directory yields an empty list, and the loop would then pass without
    // checking anything.
    EXPECT_GE(names.size(), 19);
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        const TBytes bmp(bytes.begin(), bytes.end());
        // Catching inside the loop reports a refused seed by name and lets the remaining ones be
        // tried.
        try {
            const auto bitmap = DecodeBmp(std::span(bmp.data(), bmp.size()), MaxPicturePixels);
            EXPECT_FALSE(bitmap->Empty()) << name.toStdString();
        } catch (const std::exception& error) {
            ADD_FAILURE() << name.toStdString() << ": " << error.what();
        }
    }
}

} // namespace
