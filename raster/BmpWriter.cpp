#include "raster/BmpWriter.h"

#include "raster/Exception.h"
#include "raster/LittleEndian.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr std::uint64_t MaxFileSize = std::numeric_limits<std::uint32_t>::max();

void CheckPictureSize(const TIndexImage& image) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        throw Exception("cannot store an empty " + std::to_string(image.Width()) + " x " +
                        std::to_string(image.Height()) + " picture as a bitmap");
    }
}

} // namespace

std::uint32_t BmpRowStride4(int width) {
    const std::uint64_t packed = (static_cast<std::uint64_t>(width) + 1) / 2;
    return static_cast<std::uint32_t>((packed + 3) / 4 * 4);
}

std::vector<std::uint8_t> WriteBmp4(const TIndexImage& image, const TPalette16& palette,
                                    const TBmpOptions& options) {
    CheckPictureSize(image);
    const std::uint64_t pixelBytes =
        static_cast<std::uint64_t>(BmpRowStride4(image.Width())) * image.Height();
    const std::uint64_t pixelOffset = BmpFileHeaderSize + BmpInfoHeaderSize + BmpPaletteSize;
    const std::uint64_t fileSize = pixelOffset + pixelBytes;
    if (fileSize > MaxFileSize) {
        throw Exception("a " + std::to_string(image.Width()) + " x " +
                        std::to_string(image.Height()) + " picture is too large for a bitmap file");
    }

    // The bytes grow as they are appended, with no reserve for the whole file first: after a
    // reserve, g++ 14 at -O3 (the package's build) takes the growth path of push_back for a
    // delete of a pointer inside the buffer (-Wfree-nonheap-object), which no run can reach.
    std::vector<std::uint8_t> bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    AppendLe32(bytes, static_cast<std::uint32_t>(fileSize));
    AppendLe16(bytes, 0);
    AppendLe16(bytes, 0);
    AppendLe32(bytes, static_cast<std::uint32_t>(pixelOffset));
    AppendBmpInfoHeader4(bytes, image.Width(), image.Height(),
                         static_cast<std::uint32_t>(pixelBytes), options);
    AppendBmpPalette(bytes, palette);
    AppendBmpPixels4(bytes, image);
    return bytes;
}

void AppendBmpInfoHeader4(std::vector<std::uint8_t>& bytes, int width, int storedHeight,
                          std::uint32_t imageSize, const TBmpOptions& options) {
    AppendLe32(bytes, BmpInfoHeaderSize);
    AppendLe32(bytes, static_cast<std::uint32_t>(width));
    AppendLe32(bytes, static_cast<std::uint32_t>(storedHeight)); // positive: bottom-up
    AppendLe16(bytes, 1);                                        // planes
    AppendLe16(bytes, 4);                                        // bits per pixel
    AppendLe32(bytes, 0);                                        // BI_RGB
    AppendLe32(bytes, imageSize);
    AppendLe32(bytes, static_cast<std::uint32_t>(options.XPelsPerMeter));
    AppendLe32(bytes, static_cast<std::uint32_t>(options.YPelsPerMeter));
    AppendLe32(bytes, 16); // colours used
    AppendLe32(bytes, 0);  // important colours: all
}

void AppendBmpPalette(std::vector<std::uint8_t>& bytes, const TPalette16& palette) {
    for (TPixel colour : palette) {
        bytes.push_back(static_cast<std::uint8_t>(colour & 0xFF));         // blue
        bytes.push_back(static_cast<std::uint8_t>((colour >> 8) & 0xFF));  // green
        bytes.push_back(static_cast<std::uint8_t>((colour >> 16) & 0xFF)); // red
        bytes.push_back(0);
    }
}

void AppendBmpPixels4(std::vector<std::uint8_t>& bytes, const TIndexImage& image) {
    CheckPictureSize(image);
    const std::uint32_t stride = BmpRowStride4(image.Width());
    for (int y = image.Height() - 1; y >= 0; --y) {
        const std::size_t rowStart = bytes.size();
        for (int x = 0; x < image.Width(); x += 2) {
            const int high = image.Pixel(x, y);
            const int low = x + 1 < image.Width() ? image.Pixel(x + 1, y) : 0;
            bytes.push_back(static_cast<std::uint8_t>((high << 4) | low));
        }
        bytes.resize(rowStart + stride, 0);
    }
}

std::vector<std::uint8_t> WrapPictureData(std::string_view className,
                                          const std::vector<std::uint8_t>& file) {
    if (className.empty() || className.size() > 255) {
        throw Exception("a picture class name must have 1 to 255 characters, not " +
                        std::to_string(className.size()));
    }
    if (file.size() > MaxFileSize) {
        throw Exception("picture data of " + std::to_string(file.size()) +
                        " bytes does not fit a 32-bit byte count");
    }
    // Made at its full size and filled in place. Appended to, it draws false alarms: after a
    // reserve g++ 14 at -O3 sees a delete inside the buffer (as in WriteBmp4), and without one
    // g++ 12 sees the name copied past the end of the first byte (-Warray-bounds).
    std::vector<std::uint8_t> record(1 + className.size() + 4 + file.size());
    auto at = record.begin();
    *at++ = static_cast<std::uint8_t>(className.size());
    at = std::copy(className.begin(), className.end(), at);
    const auto count = static_cast<std::uint32_t>(file.size()); // little-endian
    for (int shift = 0; shift < 32; shift += 8) {
        *at++ = static_cast<std::uint8_t>((count >> shift) & 0xFF);
    }
    std::copy(file.begin(), file.end(), at);
    return record;
}
