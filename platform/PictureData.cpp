/*
 * Unwraps a picture record and decodes the BMP file inside it. BitmapFileOf checks the fields from
 * front to back, each length before the bytes it covers are read, and ReadPictureData hands the
 * span it returns to DecodeBmp. Errors from both steps go through Fail, which gives them a common
 * prefix.
 */
#include "platform/PictureData.h"

#include "raster/Bitmap.h"
#include "raster/BmpDecoder.h"
#include "raster/Exception.h"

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
        // Quotes and backslashes are escaped too, so the quoted name stays unambiguous: byte 0x5C
        // is shown as \x5C.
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
    // Widened before shifting, so a top byte of 0x80 or more cannot land in an int's sign bit. The
    // bytes 10 02 00 00 give 0x210, or 528.
    return static_cast<std::uint32_t>(s[at]) | static_cast<std::uint32_t>(s[at + 1]) << 8 |
           static_cast<std::uint32_t>(s[at + 2]) << 16 |
           static_cast<std::uint32_t>(s[at + 3]) << 24;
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
    // For "TBitmap", 7 characters long, the count is at offset 8 and the file starts at 12.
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
    // With a count of 100 and 103 bytes following, 3 bytes are reported left over at offset 112.
    if (count < following) {
        Fail(std::to_string(following - count) + " bytes are left over" +
             At(fileAt + static_cast<std::size_t>(count)) + ", after the bitmap file of " +
             std::to_string(count) + " bytes");
    }
    // Both checks passed, so the rest of the record is exactly count bytes.
    return record.subspan(fileAt);
}

} // namespace

std::unique_ptr<TBitmap> ReadPictureData(std::span<const std::uint8_t> record) {
    // Stays outside the try: its errors already carry the prefix and would get it twice.
    const std::span<const std::uint8_t> file = BitmapFileOf(record);
    try {
        // The last argument is the file's offset within the record, 12 for a "TBitmap" record.
        return DecodeBmp(file, MaxPicturePixels, record.size() - file.size());
    } catch (const Exception& error) {
        Fail(error.what());
    }
}
