#include "tools/cardsheet/IcoWriter.h"

#include "raster/BmpWriter.h"
#include "raster/Exception.h"
#include "raster/LittleEndian.h"

#include <string>

namespace {

constexpr std::uint32_t DirectorySize = 6;
constexpr std::uint32_t EntrySize = 16;

std::uint32_t MaskStride(int width) {
    return static_cast<std::uint32_t>((width + 31) / 32 * 4);
}

std::uint32_t ImageBytes(const TIconImage& image) {
    const std::uint32_t pixels = BmpRowStride4(image.Width()) * image.Height();
    const std::uint32_t mask = MaskStride(image.Width()) * image.Height();
    return BmpInfoHeaderSize + BmpPaletteSize + pixels + mask;
}

// One bit a pixel, set where the desktop shows through; rows bottom-up like the pixels. The
// mask is cleared in place at the end of the file's bytes and its bits set there.
void AppendMask(std::vector<std::uint8_t>& bytes, const TIconImage& image) {
    const std::size_t stride = MaskStride(image.Width());
    std::size_t rowStart = bytes.size();
    bytes.resize(rowStart + stride * static_cast<std::size_t>(image.Height()), 0);
    for (int y = image.Height() - 1; y >= 0; --y, rowStart += stride) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.IsTransparent(x, y)) {
                bytes[rowStart + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
}

} // namespace

std::vector<std::uint8_t> WriteIco4(std::span<const TIconImage> images, const TPalette16& palette) {
    if (images.empty() || images.size() > 0xFFFF) {
        throw Exception("an icon file holds 1 to 65535 images, not " +
                        std::to_string(images.size()));
    }
    for (const TIconImage& image : images) {
        if (image.Width() < 1 || image.Width() > 256 || image.Height() < 1 ||
            image.Height() > 256) {
            throw Exception("an icon image of " + std::to_string(image.Width()) + " x " +
                            std::to_string(image.Height()) +
                            " pixels does not fit an icon file (1 to 256 a side)");
        }
    }

    std::vector<std::uint8_t> bytes;
    AppendLe16(bytes, 0); // reserved
    AppendLe16(bytes, 1); // an icon, not a cursor
    AppendLe16(bytes, static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = DirectorySize + EntrySize * static_cast<std::uint32_t>(images.size());
    for (const TIconImage& image : images) {
        bytes.push_back(static_cast<std::uint8_t>(image.Width() & 0xFF)); // 256 is stored as 0
        bytes.push_back(static_cast<std::uint8_t>(image.Height() & 0xFF));
        bytes.push_back(16);  // colours
        bytes.push_back(0);   // reserved
        AppendLe16(bytes, 1); // planes
        AppendLe16(bytes, 4); // bits per pixel
        AppendLe32(bytes, ImageBytes(image));
        AppendLe32(bytes, offset);
        offset += ImageBytes(image);
    }
    for (const TIconImage& image : images) {
        const std::uint32_t pixelBytes = BmpRowStride4(image.Width()) * image.Height();
        const std::uint32_t maskBytes = MaskStride(image.Width()) * image.Height();
        // The stored height covers the pixels and the mask, one above the other.
        AppendBmpInfoHeader4(bytes, image.Width(), 2 * image.Height(), pixelBytes + maskBytes,
                             TBmpOptions{});
        AppendBmpPalette(bytes, palette);
        AppendBmpPixels4(bytes, image.Pixels());
        AppendMask(bytes, image);
    }
    return bytes;
}
