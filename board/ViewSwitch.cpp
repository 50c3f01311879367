#include "board/CardBoard.h"
#include "board/ViewWindow.h"
#include "raster/Bitmap.h"
#include "raster/Canvas.h"

namespace {

// Below the board image the compact view keeps 3 pixels of backdrop, the full view 1; beside
// it, 20 in both.
constexpr int CompactBottomMargin = 3;
constexpr int FullBottomMargin = 1;
constexpr int RightMargin = 20;

constexpr int CompactButtonHeight = 15;
constexpr int FullButtonHeight = 20;

// The buttons' height, the frame, then the client area around the board, and the backdrop
// sized from the client area as the window reports it afterwards.
void FitWindow(TBoardWindow& window, int buttonHeight, bool sizeable, int bottomMargin) {
    for (TBoardButton button : BoardButtons) {
        window.SetButtonHeight(button, buttonHeight);
    }
    window.SetSizeableFrame(sizeable);
    const TRect boardBounds = window.BoardBounds();
    window.SetClientHeight(boardBounds.Bottom + bottomMargin);
    window.SetClientWidth(boardBounds.Right + RightMargin);
    window.SetBackdropWidth(window.ClientWidth());
    window.SetBackdropHeight(window.ClientHeight());
}

} // namespace

void TCardBoard::SwitchView(TBoardWindow& window) {
    if (Expanded == 1) {
        ShowCompactView(window);
    } else {
        ShowFullView(window);
    }
    // Button k sits at 2 + k x (CellHeight - 5): a gapless stack of 15-pixel buttons in the
    // compact view, 44 pixels apart in the full view with the last ending on the bottom edge.
    int top = 2;
    for (TBoardButton button : BoardButtons) {
        window.SetButtonTop(button, top);
        top += CellHeight - 5;
    }
}

void TCardBoard::ShowCompactView(TBoardWindow& window) {
    Expanded = 0;
    window.SetExpandCaption("Expand");
    CellHeight = CompactCellHeight;
    window.SetBoardHeight(RowCount * CellHeight);
    window.SetWorkingSheetHeight((RowCount + 1) * CellHeight);

    TCanvas& board = window.BoardCanvas();
    TCanvas& working = window.WorkingCanvas();
    const TCanvas& master = window.MasterSheet().Canvas();
    // The top strip of every card moves up into the compact grid. Within a column each strip's
    // new place lies at or above its old one, so going from the top row down no copy
    // overwrites a strip still to be read; from the bottom up, row 3's strip would land on
    // row 1's before it moved.
    for (CurColumn = 0; CurColumn < ColumnCount; ++CurColumn) {
        for (CurRow = 0; CurRow <= RowCount; ++CurRow) {
            working.SetCopyMode(SRCCOPY);
            const TRect strip = CellRect(CurColumn, CurRow);
            const TRect source = MasterStrip(CurColumn, CurRow);
            working.CopyRect(strip, master, source);
            if (CurRow < RowCount) {
                board.CopyRect(strip, board, source); // the board has no extras row
            }
        }
    }

    FitWindow(window, CompactButtonHeight, false, CompactBottomMargin);
}

void TCardBoard::ShowFullView(TBoardWindow& window) {
    Expanded = 1;
    window.SetExpandCaption("Colaps");
    CellHeight = SheetCellHeight;
    window.SetBoardHeight(RowCount * CellHeight);
    window.SetWorkingSheetHeight((RowCount + 1) * CellHeight);

    TCanvas& working = window.WorkingCanvas();
    working.Draw(0, 0, window.MasterSheet());
    // Every card is painted again from its mark; painting records the mode as the mark, so
    // each card is painted in its own mark as the mode and the user's mode comes back after.
    TCanvas& board = window.BoardCanvas();
    const TCardMark mode = MarkMode;
    for (CurColumn = 0; CurColumn < ColumnCount; ++CurColumn) {
        for (CurRow = 0; CurRow < RowCount; ++CurRow) {
            MarkMode = CardMarks[CurColumn][CurRow];
            PaintCell(board, working, CurColumn, CurRow);
        }
    }
    MarkMode = mode;

    FitWindow(window, FullButtonHeight, true, FullBottomMargin);
}
