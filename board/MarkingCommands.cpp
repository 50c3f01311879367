#include "board/CardBoard.h"
#include "raster/Bitmap.h"

void TCardBoard::ClickBoard(TCanvas& board, const TCanvas& workingSheet, int x, int y) {
    MarkCard(board, workingSheet, HitColumn(x), HitRow(y));
}

void TCardBoard::MarkCard(TCanvas& board, const TCanvas& workingSheet, int column, int row) {
    CurColumn = column;
    CurRow = row;
    // A captured release far outside the board names no card: it marks nothing rather than
    // writing a mark outside the 52 cells.
    if (!IsBoardCard(CurColumn, CurRow)) {
        return;
    }
    PaintCell(board, workingSheet, CurColumn, CurRow);
}

void TCardBoard::ShowAllFaces(TCanvas& board, const TBitmap& workingSheet) {
    board.Draw(0, 0, workingSheet);
    for (auto& column : CardMarks) {
        for (TCardMark& mark : column) {
            mark = mkShow;
        }
    }
}
