/*
 * Turns the drawn sheet and icons into the bytes of finished files, and derives two further
 * pictures from an existing one: the compact strips and an enlarged copy. All results are returned
 * in memory; writing them to disk is left to the caller. The bitmap and icon writers are all given
 * Vga::Palette, so an index means the same colour in each format.
 */
#include "tools/cardsheet/SheetFiles.h"

#include "raster/Exception.h"
#include "raster/Palette.h"
#include "tools/cardsheet/IcoWriter.h"
#include "tools/cardsheet/Icon.h"
#include "tools/cardsheet/PngWriter.h"
#include "tools/cardsheet/SheetGeometry.h"

#include <string>

std::vector<std::uint8_t> CardSheetBmp(const TIndexImage& sheet) {
    return WriteBmp4(sheet, Vga::Palette, CardSheetBmpOptions);
}

std::vector<std::uint8_t> CardSheetPicture(const TIndexImage& sheet) {
    return WrapPictureData("TBitmap", CardSheetBmp(sheet));
}

std::vector<std::uint8_t> VelmoraIco() {
    std::vector<TIconImage> images;
    for (int size : IconSizes) {
        images.push_back(DrawIcon(size));
    }
    return WriteIco4(images, Vga::Palette);
}

std::vector<std::uint8_t> VelmoraPng(int size) {
    return WritePng(DrawIcon(size), Vga::Palette);
}

TIndexImage CompactStrips(const TIndexImage& sheet) {
    // The loops below read at fixed offsets, so a picture of any other size is refused before they
    // start.
    if (sheet.Width() != SheetWidth || sheet.Height() != SheetHeight) {
        throw Exception("a card sheet is " + std::to_string(SheetWidth) + " x " +
                        std::to_string(SheetHeight) + ", not " + std::to_string(sheet.Width()) +
                        " x " + std::to_string(sheet.Height()));
    }
    TIndexImage strips(SheetWidth, SheetRows * CompactStripHeight);
    for (int row = 0; row < SheetRows; ++row) {
        for (int y = 0; y < CompactStripHeight; ++y) {
            for (int x = 0; x < SheetWidth; ++x) {
                strips.SetPixel(x, row * CompactStripHeight + y,
                                sheet.Pixel(x, row * CardHeight + y));
            }
        }
    }
    return strips;
}

TIndexImage ScaleNearest(const TIndexImage& image, int factor) {
    // The picture's own size limit then refuses anything too large to hold.
    if (factor < 1 || factor > 64) {
        throw Exception("scale factor " + std::to_string(factor) + " is not between 1 and 64");
    }
    TIndexImage scaled(image.Width() * factor, image.Height() * factor);
    for (int y = 0; y < scaled.Height(); ++y) {
        for (int x = 0; x < scaled.Width(); ++x) {
            // Integer division repeats the source pixels: with factor 4, x from 4 to 7 reads
            // source column 1.
            scaled.SetPixel(x, y, image.Pixel(x / factor, y / factor));
        }
    }
    return scaled;
}
