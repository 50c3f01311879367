#pragma once

#include "raster/Palette.h"
#include "raster/Rect.h"

// The card sheet: 13 columns (ace, 2 to 10, jack, queen, king) by 5 rows (clubs, spades,
// hearts, diamonds and the extras row) of 36 x 49 cells, no gap and no margin.
inline constexpr int SheetColumns = 13;
inline constexpr int SheetRows = 5;
inline constexpr int CardWidth = 36;
inline constexpr int CardHeight = 49;
inline constexpr int SheetWidth = SheetColumns * CardWidth; // 468
inline constexpr int SheetHeight = SheetRows * CardHeight;  // 245
inline constexpr int CompactStripHeight = 20;               // what the compact view shows of a card

enum class TSuit { Clubs = 0, Spades = 1, Hearts = 2, Diamonds = 3 };

// Ranks by column: 1 is the ace, 11 to 13 jack, queen and king.
inline constexpr int RankOfColumn(int column) {
    return column + 1;
}

inline constexpr TPaletteIndex SuitInk(TSuit suit) {
    return suit == TSuit::Clubs || suit == TSuit::Spades ? Vga::Black : Vga::Red;
}

inline constexpr TRect SheetCell(int column, int row) {
    return TRect{column * CardWidth, row * CardHeight, (column + 1) * CardWidth,
                 (row + 1) * CardHeight};
}

// The outline every card has on its cell's outermost pixels: gray, with lighter corners that
// round it off.
inline constexpr TPaletteIndex OutlineIndex = Vga::Gray;
inline constexpr TPaletteIndex OutlineCornerIndex = Vga::Silver;
