/*
 * Gives the card sheet tests one shared drawing of the sheet, pixel access by cell, and readers
 * for source files and little-endian numbers.
 */
#pragma once

#include "raster/IndexImage.h"
#include "tools/cardsheet/CardSheet.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// Drawing the sheet takes a moment; every test looks at the same one.
inline const TIndexImage& TheSheet() {
    // The static is one object for the whole program, even when several test files include this
    // header.
    static const TIndexImage sheet = DrawCardSheet();
    return sheet;
}

inline std::vector<std::uint8_t> ReadSourceFile(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(VELMORA_SOURCE_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A pixel of one cell, in the cell's own coordinates.
inline TPaletteIndex CellPixel(int column, int row, int x, int y) {
    // Cells are 36 by 49 pixels, so (2, 2) in column 9, row 4 is sheet pixel (326, 198).
    return TheSheet().Pixel(column * CardWidth + x, row * CardHeight + y);
}

inline std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // Widened before shifting, since a high byte of 0x80 or more shifted by 24 would not fit an
    // int.
    return static_cast<std::uint32_t>(bytes.at(offset)) |
           static_cast<std::uint32_t>(bytes.at(offset + 1)) << 8 |
           static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16 |
           static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

inline std::uint16_t Le16(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
