/*
 * Turns cell indices into pixel rectangles without a range check, because the extras row is
 * addressed this way too.
 */
#include "board/CardBoard.h"

TRect TCardBoard::CellRect(int column, int row) const {
    return TRect{column * CellWidth, row * CellHeight, (column + 1) * CellWidth,
                 (row + 1) * CellHeight};
}

// Sheet metrics place the strip, current ones size it: compact (2, 1) gives 72, 49, 108, 69.
TRect TCardBoard::MasterStrip(int column, int row) const {
    const int left = column * SheetCellWidth;
    const int top = row * SheetCellHeight;
    return TRect{left, top, left + CellWidth, top + CellHeight};
}

bool TCardBoard::IsBoardCard(int column, int row) {
    return column >= 0 && column < BoardColumns && row >= 0 && row < BoardRows;
}
