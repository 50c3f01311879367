#pragma once

#include "tools/cardsheet/CellCanvas.h"

// One cell of the extras row, by column: the plain ace of spades, a blank card, two jokers,
// six card backs (lime, blue, black, gray, navy, red), a black card, a yellow-framed card and a
// black card with a white X.
void DrawExtra(TCellCanvas& card, int column);

// The colours of the six backs, columns 4 to 9; the red one is the back the board shows.
inline constexpr int FirstBackColumn = 4;
inline constexpr TPaletteIndex BackColours[] = {Vga::Lime, Vga::Blue, Vga::Black,
                                                Vga::Gray, Vga::Navy, Vga::Red};
