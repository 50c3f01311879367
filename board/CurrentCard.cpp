/*
 * Moves the position first and clamps it afterwards, so one pair of clamps serves every step and
 * no caller sees a place off the board.
 */
#include "board/CurrentCard.h"

#include <algorithm>

void TCurrentCard::Step(TCardStep step) {
    switch (step) {
    case TCardStep::Left:
        --column_;
        break;
    case TCardStep::Right:
        ++column_;
        break;
    case TCardStep::Up:
        --row_;
        break;
    case TCardStep::Down:
        ++row_;
        break;
    case TCardStep::RowStart:
        column_ = 0;
        break;
    case TCardStep::RowEnd:
        column_ = BoardColumns - 1;
        break;
    case TCardStep::BoardStart:
        column_ = 0;
        row_ = 0;
        break;
    case TCardStep::BoardEnd:
        column_ = BoardColumns - 1;
        row_ = BoardRows - 1;
        break;
    }
    // Right from column 12 gives 13, then 12 again; the row does not advance.
    column_ = std::clamp(column_, 0, BoardColumns - 1);
    row_ = std::clamp(row_, 0, BoardRows - 1);
}
