/*
 * Presents the card board as a grid of names, marks and cell rectangles, with ranks as columns and
 * suits as rows. Names come from the card word functions and marks are read from board_ on each
 * call, so nothing is cached here.
 */
#include "shell/CardGrid.h"

#include "board/CardIdentity.h"
#include "shell/CardWords.h"

std::string TCardGrid::GridName() const {
    return BoardName().toStdString();
}

std::string TCardGrid::ColumnName(int column) const {
    return RankHeading(RankAt(column)).toStdString();
}

std::string TCardGrid::RowName(int row) const {
    return SuitHeading(SuitAt(row)).toStdString();
}

std::string TCardGrid::CellName(int column, int row) const {
    return CardName(CardAt(column, row)).toStdString();
}

int TCardGrid::CellMark(int column, int row) const {
    return board_.CardMarks[column][row];
}

std::string TCardGrid::CellState(int column, int row) const {
    // Words for the same mark that CellMark returns as a number.
    return MarkWords(board_.CardMarks[column][row]).toStdString();
}

std::string TCardGrid::CellText(int column, int row) const {
    const TCard card = CardAt(column, row); // checks the place before the marks are read
    return CardWithMark(card, board_.CardMarks[column][row]).toStdString();
}

TRect TCardGrid::CellBounds(int column, int row) const {
    return board_.CellRect(column, row);
}
