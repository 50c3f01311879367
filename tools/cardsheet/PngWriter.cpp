#include "tools/cardsheet/PngWriter.h"

#include "raster/Exception.h"

#include <string>
#include <string_view>
#include <zlib.h>

namespace {

void AppendBe32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Length, type, data, and the CRC of type and data.
void AppendChunk(std::vector<std::uint8_t>& file, std::string_view type,
                 const std::vector<std::uint8_t>& data) {
    AppendBe32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt));
    AppendBe32(file, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    const int result = compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                                 Z_BEST_COMPRESSION);
    if (result != Z_OK) {
        throw Exception("zlib could not compress the icon's pixels (error " +
                        std::to_string(result) + ")");
    }
    packed.resize(size);
    return packed;
}

} // namespace

std::vector<std::uint8_t> WritePng(const TIconImage& image, const TPalette16& palette) {
    // A PNG may be far larger, but an icon of more than this is a mistake, and the limit keeps
    // every size below within zlib's 32-bit counts.
    if (image.Width() < 1 || image.Height() < 1 || image.Width() > 1024 || image.Height() > 1024) {
        throw Exception("a " + std::to_string(image.Width()) + " x " +
                        std::to_string(image.Height()) +
                        " icon cannot be written as PNG: sides must be 1 to 1024 pixels");
    }
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    AppendBe32(header, static_cast<std::uint32_t>(image.Width()));
    AppendBe32(header, static_cast<std::uint32_t>(image.Height()));
    // 8 bits, indexed colour, deflate, the one filter method, no interlace
    header.insert(header.end(), {8, 3, 0, 0, 0});
    AppendChunk(file, "IHDR", header);

    std::vector<std::uint8_t> colours = {0, 0, 0};
    for (TPixel colour : palette) {
        colours.insert(colours.end(),
                       {static_cast<std::uint8_t>(colour >> 16),
                        static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
    }
    AppendChunk(file, "PLTE", colours);
    // Entries past the end of the alpha table are opaque: only entry 0 needs one.
    AppendChunk(file, "tRNS", {0});

    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(image.Width() + 1) * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        raw.push_back(0); // no filter: flat colours compress well as they are
        for (int x = 0; x < image.Width(); ++x) {
            raw.push_back(image.IsTransparent(x, y)
                              ? 0
                              : static_cast<std::uint8_t>(image.Pixels().Pixel(x, y) + 1));
        }
    }
    AppendChunk(file, "IDAT", Compress(raw));
    AppendChunk(file, "IEND", {});
    return file;
}
