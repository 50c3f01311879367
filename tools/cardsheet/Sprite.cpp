/*
 * Decodes character art into a grid of small signed cells, where a palette colour is its index and
 * the negative values stand for see-through, ink or an unknown character. The constructor does the
 * checking, so a finished sprite is a full rectangle stored row by row, and both Cell and
 * Rotated180 rely on that layout.
 */
#include "tools/cardsheet/Sprite.h"

#include "raster/Exception.h"
#include "raster/Palette.h"

namespace {

// Must differ from Clear (-1), Ink (-2) and every palette index, since the constructor recognises
// a bad character by this value alone.
constexpr std::int8_t Unknown = -3;

} // namespace

std::int8_t SpriteLegend(char c) {
    switch (c) {
    case '.':
        return TSprite::Clear;
    case '#':
        return TSprite::Ink;
    case 'k':
        return Vga::Black;
    case 'o':
        return Vga::Olive;
    case 'n':
        return Vga::Navy;
    case 'p':
        return Vga::Purple;
    case 's':
        return Vga::Silver;
    case 'g':
        return Vga::Gray;
    case 'r':
        return Vga::Red;
    case 'l':
        return Vga::Lime;
    case 'y':
        return Vga::Yellow;
    case 'b':
        return Vga::Blue;
    case 'w':
        return Vga::White;
    default:
        return Unknown;
    }
}

TSprite::TSprite(std::string_view name, std::span<const std::string_view> rows)
    : name_(name), height_(static_cast<int>(rows.size())) {
    // Comes before width_ is taken, because front() on an empty span is undefined; the order of
    // the two tests matters for the same reason.
    if (rows.empty() || rows.front().empty()) {
        throw Exception("sprite \"" + name_ + "\" is empty");
    }
    width_ = static_cast<int>(rows.front().size());
    cells_.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        if (static_cast<int>(row.size()) != width_) {
            throw Exception("sprite \"" + name_ + "\" row " + std::to_string(y) + " has " +
                            std::to_string(row.size()) + " characters, the first row " +
                            std::to_string(width_));
        }
        for (int x = 0; x < width_; ++x) {
            const std::int8_t cell = SpriteLegend(row[static_cast<std::size_t>(x)]);
            if (cell == Unknown) {
                throw Exception("sprite \"" + name_ + "\" row " + std::to_string(y) + " column " +
                                std::to_string(x) + ": unknown character '" +
                                std::string(1, row[static_cast<std::size_t>(x)]) + "'");
            }
            cells_.push_back(cell);
        }
    }
}

std::int8_t TSprite::Cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw Exception("cell (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") lies outside sprite \"" + name_ + "\"");
    }
    // In a sprite 15 cells wide, x 3 and y 2 give cell 33.
    return cells_[static_cast<std::size_t>(y) * width_ + x];
}

// Reversing the whole row-by-row list flips both axes at once: (x, y) lands at (width - 1 - x,
// height - 1 - y), so in a 3 by 4 sprite (0, 0) goes to (2, 3).
TSprite TSprite::Rotated180() const {
    TSprite turned;
    turned.name_ = name_ + " (turned)";
    turned.width_ = width_;
    turned.height_ = height_;
    turned.cells_.assign(cells_.rbegin(), cells_.rend());
    return turned;
}
