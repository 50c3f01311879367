#pragma once

#include "raster/Rect.h"

#include <string>

struct TGridCell {
    int Column = 0;
    int Row = 0;
    constexpr bool operator==(const TGridCell&) const = default;
};

// What the cells of a drawn control mean, for screen readers: the control only draws pixels
// and cannot know. The control's owner implements it.
class TGridContent {
public:
    virtual ~TGridContent() = default;

    virtual std::string GridName() const = 0;
    virtual int GridColumns() const = 0;
    virtual int GridRows() const = 0;
    virtual std::string ColumnName(int column) const = 0;
    virtual std::string RowName(int row) const = 0;
    virtual std::string CellName(int column, int row) const = 0;
    // The cell's state as its owner keeps it, in no language: two states read alike exactly
    // when their marks are equal. What tells a change of the cell from a repaint.
    virtual int CellMark(int column, int row) const = 0;
    // The cell's state in words, spoken after its name ("face up").
    virtual std::string CellState(int column, int row) const = 0;
    // The name and the state as one phrase, worded as the content's language puts them together
    // ("Queen of hearts, face down"): what a screen reader speaks for the focused cell.
    virtual std::string CellText(int column, int row) const = 0;
    // Where the cell lies now, in the control's own coordinates.
    virtual TRect CellBounds(int column, int row) const = 0;
    // The cell the keyboard is on while the control has the focus.
    virtual TGridCell CurrentCell() const = 0;
};
