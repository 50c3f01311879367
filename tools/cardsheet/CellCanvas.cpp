/*
 * Turns cell coordinates into sheet coordinates and refuses pixels that would spill into a
 * neighbouring card. Rectangles, rings and sprites all end in SetPixel, which holds the one bounds
 * check. Nothing is rolled back: a drawing that throws midway leaves its earlier pixels on the
 * sheet.
 */
#include "tools/cardsheet/CellCanvas.h"

#include "raster/Exception.h"

#include <string>

void TCellCanvas::SetPixel(int x, int y, TPaletteIndex index) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        throw Exception("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") lies outside the " + std::to_string(Width()) + " x " +
                        std::to_string(Height()) + " cell");
    }
    sheet_.SetPixel(cell_.Left + x, cell_.Top + y, index);
}

// Right and Bottom are exclusive, so a rect without width or height paints nothing.
void TCellCanvas::FillRect(const TRect& rect, TPaletteIndex index) {
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        for (int x = rect.Left; x < rect.Right; ++x) {
            SetPixel(x, y, index);
        }
    }
}

void TCellCanvas::Ring(const TRect& rect, TPaletteIndex index) {
    FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, index);
    FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, index);
    FillRect(TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, index);
    FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, index);
}

void TCellCanvas::Draw(const TSprite& sprite, int x, int y, std::optional<TPaletteIndex> ink) {
    for (int sy = 0; sy < sprite.Height(); ++sy) {
        for (int sx = 0; sx < sprite.Width(); ++sx) {
            const std::int8_t cell = sprite.Cell(sx, sy);
            // Clear cells never reach the bounds check, so a sprite's empty edge may hang outside
            // the cell.
            if (cell == TSprite::Clear) {
                continue;
            }
            if (cell == TSprite::Ink && !ink) {
                throw Exception("sprite \"" + sprite.Name() + "\" has ink but was drawn without");
            }
            SetPixel(x + sx, y + sy,
                     cell == TSprite::Ink ? *ink : static_cast<TPaletteIndex>(cell));
        }
    }
}

void TCellCanvas::DrawBothWays(const TSprite& sprite, int x, int y,
                               std::optional<TPaletteIndex> ink) {
    Draw(sprite, x, y, ink);
    // In a cell 36 wide, a 5-wide sprite at x 1 returns at 36 - 1 - 5 = 30, leaving one free
    // column at either edge.
    Draw(sprite.Rotated180(), Width() - x - sprite.Width(), Height() - y - sprite.Height(), ink);
}
