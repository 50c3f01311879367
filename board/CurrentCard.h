#pragma once

#include "board/CardBoard.h"

// Where the keyboard is on the board: the card that Space marks and that a screen reader
// follows. It starts at the ace of clubs and stays on the board whatever moves it; the view
// and the marks do not move it.
enum class TCardStep { Left, Right, Up, Down, RowStart, RowEnd, BoardStart, BoardEnd };

class TCurrentCard {
public:
    int Column() const { return column_; }
    int Row() const { return row_; }
    // Moves one step; a step off an edge stays where it is.
    void Step(TCardStep step);

private:
    int column_ = 0;
    int row_ = 0;
};
