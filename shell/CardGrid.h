#pragma once

#include "board/CardBoard.h"
#include "platform/AccessibleGrid.h"

// The board image as screen readers see it: a table of ranks by suits, each cell named after its
// card and described by its mark, lying where the card lies in the view now shown.
class TCardGrid : public TGridSource {
public:
    explicit TCardGrid(const TCardBoard& board) : board_(board) {}

    std::string GridName() const override;
    int GridColumns() const override { return BoardColumns; }
    int GridRows() const override { return BoardRows; }
    std::string ColumnName(int column) const override;
    std::string RowName(int row) const override;
    std::string CellName(int column, int row) const override;
    std::string CellState(int column, int row) const override;
    TRect CellBounds(int column, int row) const override;

private:
    const TCardBoard& board_;
};
