#pragma once

// Small Windows bitmap files built field by field, for tests of the decoder and the picture
// record: every header field can be set to anything, sound or not.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

inline void PutLe16(TBytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutLe32(TBytes& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

inline void PokeLe32(TBytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

struct TBmpFixture {
    std::uint32_t InfoSize = 40;
    std::int32_t Width = 2;
    std::int32_t Height = 2; // negative: stored top row first
    std::uint16_t Planes = 1;
    std::uint16_t Bits = 4;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
    std::vector<std::uint32_t> Palette; // 0x00RRGGBB, written as the header's entry size says
    // Bit masks: behind a 40-byte header (for bit fields), or inside a larger one.
    std::vector<std::uint32_t> Masks;
    TBytes Pixels;                         // the pixel array, as stored
    std::optional<std::uint32_t> PixelsAt; // what the header says; by default the truth

    TBytes Build() const {
        const bool core = InfoSize == 12;
        TBytes headers;
        if (core) {
            PutLe16(headers, static_cast<std::uint32_t>(Width));
            PutLe16(headers, static_cast<std::uint32_t>(Height));
            PutLe16(headers, Planes);
            PutLe16(headers, Bits);
        } else {
            PutLe32(headers, static_cast<std::uint32_t>(Width));
            PutLe32(headers, static_cast<std::uint32_t>(Height));
            PutLe16(headers, Planes);
            PutLe16(headers, Bits);
            PutLe32(headers, Compression);
            PutLe32(headers, static_cast<std::uint32_t>(Pixels.size())); // pixel array size
            PutLe32(headers, 3790);                                      // resolutions
            PutLe32(headers, 3800);
            PutLe32(headers, ColoursUsed);
            PutLe32(headers, 0); // important colours
        }
        for (std::uint32_t mask : Masks) {
            PutLe32(headers, mask);
        }
        // The rest of a larger header (colour space, gamma, intent, profile): zero.
        while (headers.size() + 4 < InfoSize) {
            headers.push_back(0);
        }
        TBytes table;
        for (std::uint32_t colour : Palette) {
            table.push_back(static_cast<std::uint8_t>(colour));       // blue
            table.push_back(static_cast<std::uint8_t>(colour >> 8));  // green
            table.push_back(static_cast<std::uint8_t>(colour >> 16)); // red
            if (!core) {
                table.push_back(0);
            }
        }
        const auto truePixelsAt =
            static_cast<std::uint32_t>(14 + 4 + headers.size() + table.size());
        TBytes file;
        file.push_back('B');
        file.push_back('M');
        PutLe32(file, truePixelsAt + static_cast<std::uint32_t>(Pixels.size())); // file size
        PutLe16(file, 0);                                                        // reserved
        PutLe16(file, 0);
        PutLe32(file, PixelsAt.value_or(truePixelsAt));
        PutLe32(file, InfoSize);
        file.insert(file.end(), headers.begin(), headers.end());
        file.insert(file.end(), table.begin(), table.end());
        file.insert(file.end(), Pixels.begin(), Pixels.end());
        return file;
    }
};

// The standard 16-colour palette, 0x00RRGGBB.
inline const std::vector<std::uint32_t> Vga16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A picture-data record around a file.
inline TBytes PictureRecord(const TBytes& file, const std::string& className = "TBitmap") {
    TBytes record(1 + className.size());
    record[0] = static_cast<std::uint8_t>(className.size());
    std::copy(className.begin(), className.end(), record.begin() + 1);
    PutLe32(record, static_cast<std::uint32_t>(file.size()));
    record.insert(record.end(), file.begin(), file.end());
    return record;
}
