/*
 * Fills one white image cell by cell, four rows of suit faces and then the extras.
 */
#include "tools/cardsheet/CardSheet.h"

#include "tools/cardsheet/CellCanvas.h"
#include "tools/cardsheet/Extras.h"
#include "tools/cardsheet/Faces.h"

TIndexImage DrawCardSheet() {
    TIndexImage sheet(SheetWidth, SheetHeight, Vga::White);
    for (int row = 0; row < SheetRows; ++row) {
        for (int column = 0; column < SheetColumns; ++column) {
            TCellCanvas card(sheet, SheetCell(column, row));
            if (row < 4) {
                // The row number becomes the suit, so TSuit's values fix the row order.
                DrawFace(card, RankOfColumn(column), static_cast<TSuit>(row));
            } else {
                DrawExtra(card, column);
            }
        }
    }
    return sheet;
}
