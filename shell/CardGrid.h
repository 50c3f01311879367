#pragma once

#include "board/CardBoard.h"
#include "board/CurrentCard.h"
#include "platform/GridContent.h"

// The board image as screen readers see it: a table of ranks by suits, each cell named after its
// card and described by its mark in the player's language (shell/CardWords), lying where the card
// lies in the view now shown; the current card is the keyboard's.
class TCardGrid : public TGridContent {
public:
    TCardGrid(const TCardBoard& board, const TCurrentCard& current)
        : board_(board), current_(current) {}

    std::string GridName() const override;
    int GridColumns() const override { return BoardColumns; }
    int GridRows() const override { return BoardRows; }
    std::string ColumnName(int column) const override;
    std::string RowName(int row) const override;
    std::string CellName(int column, int row) const override;
    int CellMark(int column, int row) const override;
    std::string CellState(int column, int row) const override;
    std::string CellText(int column, int row) const override;
    TRect CellBounds(int column, int row) const override;
    TGridCell CurrentCell() const override { return {current_.Column(), current_.Row()}; }

private:
    const TCardBoard& board_;
    const TCurrentCard& current_;
};
