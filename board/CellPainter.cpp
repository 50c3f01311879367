#include "board/CardBoard.h"
#include "raster/Canvas.h"

void TCardBoard::PaintCell(TCanvas& board, const TCanvas& workingSheet, int column, int row) {
    if (!IsBoardCard(column, row)) {
        return;
    }
    CardMarks[column][row] = MarkMode;
    const TRect card = CellRect(column, row);
    switch (MarkMode) {
    case mkTurn:
        board.SetCopyMode(SRCCOPY);
        board.CopyRect(card, workingSheet, CellRect(BackColumn, ExtrasRow));
        board.SetCopyMode(SRCCOPY);
        break;
    case mkInvert:
        // The face is copied afresh before it is inverted, so the picture depends on the
        // new mark alone and inverting twice does not bring the plain face back.
        board.SetCopyMode(SRCCOPY);
        board.CopyRect(card, workingSheet, card);
        board.SetCopyMode(DSTINVERT);
        board.CopyRect(card, workingSheet, CellRect(InvertColumn, ExtrasRow));
        board.SetCopyMode(SRCCOPY);
        break;
    case mkShow:
        board.SetCopyMode(SRCCOPY);
        board.CopyRect(card, workingSheet, card);
        board.SetCopyMode(SRCCOPY);
        break;
    }
}
