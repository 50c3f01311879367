#pragma once

#include "board/CardMark.h"
#include "raster/Rect.h"

#include <cstdint>

class TBitmap;
class TBoardWindow;
class TCanvas;

// Cells of the card sheet's extras row that the painter reads.
inline constexpr int ExtrasRow = 4;
inline constexpr int BackColumn = 9;    // the red card back shown for mkTurn
inline constexpr int InvertColumn = 12; // named as the source of the inverting copy

inline constexpr int BoardColumns = 13; // ranks ace to king
inline constexpr int BoardRows = 4;     // clubs, spades, hearts, diamonds

// The card board: the metrics of the view now shown, the mark of every card, the mark mode
// the next click applies, the last clicked card and the state of a window drag, with the
// operations that read and change them. The fields are plain 32-bit integers in a fixed
// order; a new board is all zeros until SetDefaults runs, as the window constructs it.
class TCardBoard {
public:
    std::int32_t CellWidth = 0;
    std::int32_t CellHeight = 0;
    std::int32_t SheetCellWidth = 0;
    std::int32_t SheetCellHeight = 0;
    std::int32_t CompactCellHeight = 0;
    std::int32_t Expanded = 0;
    std::int32_t ColumnCount = 0;
    std::int32_t RowCount = 0;
    std::int32_t Dragging = 0;
    std::int32_t DragAnchorX = 0;
    std::int32_t DragAnchorY = 0;
    TCardMark CardMarks[BoardColumns][BoardRows] = {}; // [column][row]
    std::int32_t CurColumn = 0;
    std::int32_t CurRow = 0;
    TCardMark MarkMode = mkTurn;

    // The full view, every card face up, the mode Turn, no drag under way.
    void SetDefaults();

    // Geometry at the current metrics.
    TRect CellRect(int column, int row) const;
    TRect MasterStrip(int column, int row) const;
    // Signed divisions that truncate toward zero: -35..-1 still give column 0.
    int HitColumn(int x) const { return x / CellWidth; }
    int HitRow(int y) const { return y / CellHeight; }
    static bool IsBoardCard(int column, int row);

    // Records MarkMode as the card's mark and repaints the card's cell of the board image
    // from the working sheet. A cell outside the 13 x 4 board is neither recorded nor painted.
    void PaintCell(TCanvas& board, const TCanvas& workingSheet, int column, int row);

    // The mode buttons: they set the mode and nothing else.
    void SelectMarkMode(TCardMark mode) { MarkMode = mode; }
    // A mouse release at (x, y) of the board image marks the card under it.
    void ClickBoard(TCanvas& board, const TCanvas& workingSheet, int x, int y);
    // Marks that card as a release over it would: it becomes the last clicked card and gets
    // the current mode through PaintCell.
    void MarkCard(TCanvas& board, const TCanvas& workingSheet, int column, int row);
    // "Again": every card face up once more.
    void ShowAllFaces(TCanvas& board, const TBitmap& workingSheet);

    // The view button: from the full view to the compact strip, from any other to the full
    // view. Marks and mode carry over; the window's layout, frame and images are rebuilt.
    void SwitchView(TBoardWindow& window);

private:
    void ShowCompactView(TBoardWindow& window);
    void ShowFullView(TBoardWindow& window);
};
