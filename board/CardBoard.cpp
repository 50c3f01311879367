/*
 * Gives the hit tests nonzero divisors and the view switch its loop bounds, so it must run before
 * either.
 */
#include "board/CardBoard.h"

void TCardBoard::SetDefaults() {
    SheetCellWidth = 36;
    SheetCellHeight = 49;
    CompactCellHeight = 20;
    // Copied from the sheet sizes, which must be set first.
    CellWidth = SheetCellWidth;
    CellHeight = SheetCellHeight;
    Expanded = 1;
    ColumnCount = BoardColumns;
    RowCount = BoardRows;
    Dragging = 0;
    for (auto& column : CardMarks) {
        for (TCardMark& mark : column) {
            mark = mkShow;
        }
    }
    CurColumn = 0;
    CurRow = 0;
    MarkMode = mkTurn;
    DragAnchorX = 0;
    DragAnchorY = 0;
}
