/*
 * Checks the picture files of the source tree by letting Qt decode them and comparing the result,
 * pixel by pixel, with the card sheet and icons drawn afresh in the test process. ReadSourceFile
 * supplies the bytes, a Qt image reader turns them into a QImage, and ExpectSheetPixels or
 * ExpectIconPixels walks it beside the drawing, whose palette indices become colours through
 * Colour. The program has its own main, because the Qt application must exist before the first
 * test decodes an icon file.
 */
#include "raster/Palette.h"
#include "tools/cardsheet/CardSheet.h"
#include "tools/cardsheet/Icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Drawn at the first call and then shared, since the comparison asks for it once per pixel.
const TIndexImage& TheSheet() {
    static const TIndexImage sheet = DrawCardSheet();
    return sheet;
}

// A function that returns a value cannot use a fatal assertion, so a file that does not open is
// recorded as a failure and comes back empty; the caller's own assertion on the image, size or
// count then ends the test.
QByteArray ReadSourceFile(const char* relative) {
    QFile file(QString(VELMORA_SOURCE_DIR) + "/" + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << relative;
        return {};
    }
    return file.readAll();
}

// Palette entries hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. qRgb adds an
// opaque alpha, which the comparisons mask off.
QRgb Colour(TPaletteIndex index) {
    const TPixel pixel = Vga::Palette[index];
    return qRgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Compares every pixel of decoded with the drawn sheet scaled by scale, and stops at the first
// few differences.
void ExpectSheetPixels(const QImage& decoded, int scale) {
    // A fatal assertion leaves just this helper, not the test that called it, so callers make it
    // their last step.
    ASSERT_EQ(decoded.width(), SheetWidth * scale);
    ASSERT_EQ(decoded.height(), SheetHeight * scale);
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    int mismatches = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            // Integer division undoes the scaling: at scale 4, columns 0 to 3 all expect sheet
            // column 0, and column 4 expects column 1.
            const QRgb expected = Colour(TheSheet().Pixel(x / scale, y / scale));
            // The increment runs just for differing pixels, so the total stays complete while no
            // more than five are printed.
            if ((rgb.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF) && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << rgb.pixel(x, y) << ", drawn " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CardSheetDecode, QtReadsTheBitmapAsTheSheetTheGeneratorDrew) {
    const QImage image = QImage::fromData(ReadSourceFile("assets/cards.bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.format(), QImage::Format_Indexed8) << "a 4-bit picture reads as indexed";
    EXPECT_EQ(image.colorCount(), 16);
    ExpectSheetPixels(image, 1);
}

TEST(CardSheetDecode, PictureRecordHoldsTheSameBitmapAfterItsTwelveByteHead) {
    const QByteArray record = ReadSourceFile("assets/cards.picture");
    ASSERT_EQ(record.size(), 57950);
    // The leading byte 7 counts the letters of TBitmap. Those 8 bytes and 4 more make up the head,
    // which leaves 57938 bytes for the bitmap.
    EXPECT_EQ(record.mid(0, 8), QByteArray("\x07TBitmap"));
    const QImage image = QImage::fromData(record.mid(12), "BMP");
    ASSERT_FALSE(image.isNull());
    ExpectSheetPixels(image, 1);
}

TEST(CardSheetDecode, PreviewIsTheSheetScaledFourTimesByNearestNeighbour) {
    const QImage image = QImage::fromData(ReadSourceFile("docs/cards-preview.png"), "PNG");
    ASSERT_FALSE(image.isNull());
    ExpectSheetPixels(image, 4);
}

void ExpectIconPixels(const QImage& decoded, int size) {
    const TIconImage icon = DrawIcon(size);
    ASSERT_EQ(decoded.width(), size);
    ASSERT_EQ(decoded.height(), size);
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // Under a transparent pixel just the alpha is compared; whatever colour the file
            // stores there does not matter.
            if (icon.IsTransparent(x, y)) {
                ASSERT_EQ(qAlpha(pixel), 0) << size << " px (" << x << ", " << y << ")";
            } else {
                ASSERT_EQ(qAlpha(pixel), 255) << size << " px (" << x << ", " << y << ")";
                ASSERT_EQ(pixel & 0xFFFFFF, Colour(icon.Pixels().Pixel(x, y)) & 0xFFFFFF)
                    << size << " px (" << x << ", " << y << ")";
            }
        }
    }
}

class IconDecode : public testing::TestWithParam<int> {};

TEST_P(IconDecode, ThemePngIsTheDrawnIcon) {
    const std::string path = "assets/velmora-" + std::to_string(GetParam()) + ".png";
    const QImage image = QImage::fromData(ReadSourceFile(path.c_str()), "PNG");
    ASSERT_FALSE(image.isNull());
    ExpectIconPixels(image, GetParam());
}

TEST_P(IconDecode, IconFileHoldsTheDrawnIconAtThisSize) {
    QByteArray bytes = ReadSourceFile("assets/velmora.ico");
    // The buffer works on bytes itself and not on a copy, so bytes must outlive both it and the
    // reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    ASSERT_EQ(reader.imageCount(), 2);
    // The 16 pixel image comes first in the file and the 32 pixel one second. Another size added
    // to the suite would land on index 1 and needs a change here.
    const int index = GetParam() == 16 ? 0 : 1;
    ASSERT_TRUE(reader.jumpToImage(index));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ExpectIconPixels(image, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconDecode, testing::Values(16, 32));

// Image plug-ins (the icon reader) are found through the application object; it is made only
// when tests run, not when they are listed.
class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        // QGuiApplication keeps referring to argc and argv for as long as it lives, hence the
        // static storage.
        static int argc = 1;
        static char name[] = "cardsheet_decode_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Ends the application while main is still running, not when GoogleTest deletes its
    // environments at exit.
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment, so it must come from new and must not be
    // deleted here.
    testing::AddGlobalTestEnvironment(new QtApplication);
    return RUN_ALL_TESTS();
}
