#pragma once

#include "raster/IndexImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A small piece of pixel art, written as rows of characters, one character a pixel:
//
//   .  nothing: what lies beneath shows through
//   #  ink: the colour the sprite is drawn in (a suit's colour, the lettering's colour)
//   k black   o olive   n navy   p purple   s silver   g gray
//   r red     l lime    y yellow b blue     w white
//
// Maroon, green, teal, fuchsia and aqua have no letter: the card art never uses them.
class TSprite {
public:
    static constexpr std::int8_t Clear = -1;
    static constexpr std::int8_t Ink = -2;

    // Throws Exception naming the sprite, row and column of an unknown character or of a row
    // whose length differs from the first.
    TSprite(std::string_view name, std::span<const std::string_view> rows);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Clear, Ink or a palette index.
    std::int8_t Cell(int x, int y) const;

    // The same art turned half a turn, as the lower half of a two-way card shows it.
    TSprite Rotated180() const;

private:
    TSprite() = default;

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::int8_t> cells_;
};

// The palette index a legend character stands for, Clear, Ink, or -3 for an unknown character.
std::int8_t SpriteLegend(char c);
