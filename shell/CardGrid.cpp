#include "shell/CardGrid.h"

#include "board/CardNames.h"

std::string TCardGrid::GridName() const {
    return "Cards";
}

std::string TCardGrid::ColumnName(int column) const {
    return std::string(RankName(column));
}

std::string TCardGrid::RowName(int row) const {
    return std::string(SuitName(row));
}

std::string TCardGrid::CellName(int column, int row) const {
    return CardName(column, row);
}

std::string TCardGrid::CellState(int column, int row) const {
    return std::string(MarkName(board_.CardMarks[column][row]));
}

TRect TCardGrid::CellBounds(int column, int row) const {
    return board_.CellRect(column, row);
}
