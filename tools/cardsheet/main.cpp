// Writes the card sheet, its picture-data record, the icon files and the PNG previews into a source
// tree: velmora-cardsheet SOURCE_DIR [--previews DIR]. With --previews it also writes the sheet
// at 1x and the compact view's strips to DIR, for looking at the art.

#include "raster/Exception.h"
#include "raster/Palette.h"
#include "tools/cardsheet/CardSheet.h"
#include "tools/cardsheet/Icon.h"
#include "tools/cardsheet/SheetFiles.h"

#include <QImage>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Replaces the whole file, making its directory first. A failed open or write is not tested on the
// spot: the stream keeps its error state, so the one test at the end catches it.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so it has to come before the test; a disk that fills up
    // only then still ends in the Exception, not in the success message.
    out.close();
    if (!out) {
        throw Exception("cannot write " + path.string());
    }
    std::printf("wrote %s (%zu bytes)\n", path.string().c_str(), bytes.size());
}

QImage ToQImage(const TIndexImage& image) {
    QImage result(image.Width(), image.Height(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (TPixel colour : Vga::Palette) {
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight: 0xC0A020 gives
        // 192, 160, 32.
        colours.push_back(qRgb((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    }
    result.setColorTable(colours);
    for (int y = 0; y < image.Height(); ++y) {
        // The line is fetched anew for each y because QImage pads lines to a multiple of four
        // bytes: 30 pixels take up 32.
        uchar* line = result.scanLine(y);
        for (int x = 0; x < image.Width(); ++x) {
            line[x] = image.Pixel(x, y);
        }
    }
    return result;
}

// Here Qt encodes the picture, whereas the theme icons arrive as finished bytes from VelmoraPng
// and go through WriteFile.
void WritePng(const fs::path& path, const QImage& image) {
    fs::create_directories(path.parent_path());
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        throw Exception("cannot write " + path.string());
    }
    std::printf("wrote %s\n", path.string().c_str());
}

int Run(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--previews")) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR [--previews DIR]\n", argv[0]);
        return 2;
    }
    const fs::path source = argv[1];
    // Checked before anything is written, because the writers create missing directories and would
    // otherwise build a new tree under a mistyped path.
    if (!fs::is_directory(source)) {
        throw Exception("source directory " + source.string() + " does not exist");
    }
    const TIndexImage sheet = DrawCardSheet();
    WriteFile(source / "assets" / "cards.bmp", CardSheetBmp(sheet));
    WriteFile(source / "assets" / "cards.picture", CardSheetPicture(sheet));
    WriteFile(source / "assets" / "velmora.ico", VelmoraIco());
    for (int size : ThemeIconSizes) {
        WriteFile(source / "assets" / ("velmora-" + std::to_string(size) + ".png"),
                  VelmoraPng(size));
    }
    WritePng(source / "docs" / "cards-preview.png", ToQImage(ScaleNearest(sheet, 4)));
    if (argc == 4) {
        const fs::path previews = argv[3];
        WritePng(previews / "cards-1x.png", ToQImage(sheet));
        WritePng(previews / "cards-compact-1x.png", ToQImage(CompactStrips(sheet)));
        WritePng(previews / "cards-compact-4x.png",
                 ToQImage(ScaleNearest(CompactStrips(sheet), 4)));
        for (int size : ThemeIconSizes) {
            // Pixels() gives the colour indices alone, so see-through pixels appear in this
            // preview in whatever colour their index has.
            WritePng(previews / ("icon-" + std::to_string(size) + "-8x.png"),
                     ToQImage(ScaleNearest(DrawIcon(size).Pixels(), 8)));
        }
    }
    return 0;
}

} // namespace

// An exception leaves Run at once, so files written before it stay in place; the exit status is
// then 1, apart from the 2 for wrong arguments.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-cardsheet: %s\n", error.what());
        return 1;
    }
}
