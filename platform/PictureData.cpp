#include "platform/PictureData.h"

#include "raster/Bitmap.h"
#include "raster/Exception.h"

#include <QByteArray>
#include <QImage>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view BitmapClassName = "TBitmap";

[[noreturn]] void Fail(const std::string& what) {
    throw Exception("picture data: " + what);
}

std::string At(std::size_t offset) {
    return " at offset " + std::to_string(offset);
}

// Shows a class name read from the record, whatever bytes it holds.
std::string Printable(std::span<const std::uint8_t> bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (std::uint8_t b : bytes) {
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            text += static_cast<char>(b);
        } else {
            text += "\\x";
            text += hex[b >> 4];
            text += hex[b & 0x0F];
        }
    }
    return text + "\"";
}

// Little-endian reads from a span whose length the caller has checked.
std::uint32_t U32(std::span<const std::uint8_t> s, std::size_t at) {
    return static_cast<std::uint32_t>(s[at]) | static_cast<std::uint32_t>(s[at + 1]) << 8 |
           static_cast<std::uint32_t>(s[at + 2]) << 16 |
           static_cast<std::uint32_t>(s[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> s, std::size_t at) {
    return static_cast<std::uint16_t>(s[at] | s[at + 1] << 8);
}
std::int32_t I32(std::span<const std::uint8_t> s, std::size_t at) {
    return static_cast<std::int32_t>(U32(s, at));
}

// The record's own fields: returns the BMP file the byte count delimits.
std::span<const std::uint8_t> BitmapFileOf(std::span<const std::uint8_t> record) {
    if (record.empty()) {
        Fail("the record is empty: the class-name length" + At(0) + " is missing");
    }
    const std::size_t nameLength = record[0];
    if (record.size() < 1 + nameLength) {
        Fail("the record is truncated: the class name" + At(1) + " needs " +
             std::to_string(nameLength) + " bytes, " + std::to_string(record.size() - 1) +
             " remain");
    }
    const auto name = record.subspan(1, nameLength);
    if (std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) !=
        BitmapClassName) {
        Fail("the class name" + At(1) + " is " + Printable(name) +
             "; the only picture class known is \"TBitmap\"");
    }
    const std::size_t countAt = 1 + nameLength;
    if (record.size() < countAt + 4) {
        Fail("the record is truncated: the byte count" + At(countAt) + " needs 4 bytes, " +
             std::to_string(record.size() - countAt) + " remain");
    }
    const std::uint64_t count = U32(record, countAt);
    const std::size_t fileAt = countAt + 4;
    const std::uint64_t following = record.size() - fileAt;
    if (count > following) {
        Fail("the record is truncated: the byte count" + At(countAt) + " is " +
             std::to_string(count) + ", but " + std::to_string(following) + " bytes follow");
    }
    if (count < following) {
        Fail(std::to_string(following - count) + " bytes are left over" +
             At(fileAt + static_cast<std::size_t>(count)) + ", after the bitmap file of " +
             std::to_string(count) + " bytes");
    }
    return record.subspan(fileAt);
}

// The checks made before the decoder sees the file: the headers are present and sane, the
// picture is within the size cap and, when uncompressed, all its rows are in the file.
// `base` is the file's offset in the record, for the messages.
void CheckBitmapFile(std::span<const std::uint8_t> file, std::size_t base) {
    constexpr std::size_t FileHeaderSize = 14;
    if (file.size() < FileHeaderSize + 4) {
        Fail("the bitmap file" + At(base) + " has " + std::to_string(file.size()) +
             " bytes, too few for its headers");
    }
    if (file[0] != 'B' || file[1] != 'M') {
        Fail("the bitmap signature" + At(base) + " is " + Printable(file.subspan(0, 2)) +
             ", not \"BM\"");
    }
    const std::uint32_t infoSize = U32(file, 14);
    const bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
        infoSize != 124) {
        Fail("the bitmap info header size" + At(base + 14) + " is " + std::to_string(infoSize) +
             "; known sizes are 12, 40, 52, 56, 108 and 124");
    }
    if (file.size() < FileHeaderSize + infoSize) {
        Fail("the bitmap info header" + At(base + 14) + " needs " + std::to_string(infoSize) +
             " bytes, " + std::to_string(file.size() - FileHeaderSize) + " remain");
    }
    const std::size_t widthAt = 18;
    const std::size_t heightAt = core ? 20 : 22;
    const std::size_t bitsAt = core ? 24 : 28;
    const std::int64_t width = core ? U16(file, widthAt) : I32(file, widthAt);
    const std::int64_t height = core ? U16(file, heightAt) : I32(file, heightAt);
    const std::int64_t rows = height < 0 ? -height : height; // in 64 bits: no overflow
    if (width <= 0) {
        Fail("the bitmap width" + At(base + widthAt) + " is " + std::to_string(width));
    }
    if (rows == 0) {
        Fail("the bitmap height" + At(base + heightAt) + " is 0");
    }
    if (width > MaxPicturePixels || rows > MaxPicturePixels || width * rows > MaxPicturePixels) {
        Fail("the bitmap size " + std::to_string(width) + " x " + std::to_string(rows) +
             At(base + widthAt) + " exceeds the limit of " + std::to_string(MaxPicturePixels) +
             " pixels");
    }
    const std::uint16_t bits = U16(file, bitsAt);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        Fail("the bits per pixel" + At(base + bitsAt) + " are " + std::to_string(bits));
    }
    const std::uint32_t pixelsAt = U32(file, 10);
    if (pixelsAt < FileHeaderSize + infoSize || pixelsAt > file.size()) {
        Fail("the pixel array offset" + At(base + 10) + " is " + std::to_string(pixelsAt) +
             ", outside the " + std::to_string(file.size()) + "-byte file after its headers");
    }
    const std::uint32_t compression = core ? 0 : U32(file, 30);
    constexpr std::uint32_t Uncompressed = 0, BitFields = 3;
    if (compression == Uncompressed || compression == BitFields) {
        const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
        const std::int64_t needed = rowBytes * rows;
        const std::int64_t present = static_cast<std::int64_t>(file.size()) - pixelsAt;
        if (needed > present) {
            Fail("the pixel array" + At(base + pixelsAt) + " needs " + std::to_string(needed) +
                 " bytes for " + std::to_string(width) + " x " + std::to_string(rows) +
                 " pixels, " + std::to_string(present) + " are present");
        }
    }
}

} // namespace

std::unique_ptr<TBitmap> ReadPictureData(std::span<const std::uint8_t> record) {
    const std::span<const std::uint8_t> file = BitmapFileOf(record);
    const std::size_t base = record.size() - file.size();
    CheckBitmapFile(file, base);

    const QImage decoded =
        QImage::fromData(QByteArrayView(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())),
                         "BMP");
    if (decoded.isNull()) {
        Fail("the bitmap file" + At(base) + " could not be decoded");
    }
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    auto bitmap = std::make_unique<TBitmap>(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        TPixel* to = bitmap->ScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            to[x] = from[x] & 0x00FFFFFF;
        }
    }
    return bitmap;
}
