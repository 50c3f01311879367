#pragma once

#include "raster/Rect.h"

#include <memory>
#include <string>
#include <vector>

class QAccessibleInterface;
class QObject;
class QWidget;
class TControlWidget;
class TGraphicControl;

struct TGridCell {
    int Column = 0;
    int Row = 0;
    constexpr bool operator==(const TGridCell&) const = default;
};

// What a graphic control that shows a grid of cells tells assistive technology about them. The
// control's owner implements it; the control only draws pixels and cannot know what they mean.
class TGridSource {
public:
    virtual ~TGridSource() = default;

    virtual std::string GridName() const = 0;
    virtual int GridColumns() const = 0;
    virtual int GridRows() const = 0;
    virtual std::string ColumnName(int column) const = 0;
    virtual std::string RowName(int row) const = 0;
    virtual std::string CellName(int column, int row) const = 0;
    // The cell's state in words, spoken after its name ("face up").
    virtual std::string CellState(int column, int row) const = 0;
    // The name and the state as one phrase, worded as the source's language puts them together
    // ("Queen of hearts, face down"): what a screen reader speaks for the focused cell.
    virtual std::string CellText(int column, int row) const = 0;
    // Where the cell lies now, in the control's own coordinates.
    virtual TRect CellBounds(int column, int row) const = 0;
    // The cell the keyboard is on while the control has the focus.
    virtual TGridCell CurrentCell() const = 0;
};

// A graphic control seen by screen readers as a table: one cell per cell of the source, named
// and described by it, placed where the source says, and pressed like a click on its centre.
//
// The control's pixels change only through its canvas, and every change of what a cell means
// repaints it, so after each repaint request (once the running handler has returned) the grid
// compares each cell's state with what it last reported and announces the cells that changed.
//
// While the control has the keyboard focus, its current cell has it for screen readers: the
// focus moves to the cell whenever the control gets the focus or the current cell moves, and a
// change of the focused cell's state is announced as the focus arriving on it anew (a screen
// reader presents a newly focused object, not a change of the focused one's description).
class TAccessibleGrid {
public:
    // The grid is known to Qt by the control's stand-in widget.
    TAccessibleGrid(TGraphicControl& control, const TGridSource& source, TControlWidget& anchor);
    ~TAccessibleGrid();
    TAccessibleGrid(const TAccessibleGrid&) = delete;
    TAccessibleGrid& operator=(const TAccessibleGrid&) = delete;

    TGraphicControl& Control() const { return control_; }
    const TGridSource& Source() const { return source_; }
    // The object Qt's accessibility framework knows the grid by.
    QObject* Anchor() const;
    // Whether the control has the keyboard focus.
    bool Focused() const;

    // The control's pixels or bounds changed: look at the cells once the handler has returned.
    void ContentChanged();
    // The cell's default action: a left click on its centre, delivered to the control's own
    // press and release handlers from the event loop, as a click by the mouse would be. It is
    // not pointer input, so it neither takes nor ends a capture of the mouse.
    void PressCell(int column, int row);

private:
    void Refresh();
    void Click(int column, int row);
    std::vector<std::string> States() const;

    TGraphicControl& control_;
    const TGridSource& source_;
    TControlWidget& anchor_;
    // Runs the queued work; it goes with the grid, and the work with it.
    std::unique_ptr<QObject> context_;
    std::vector<std::string> reported_; // row by row
    bool reportedFocus_ = false;
    TGridCell reportedCurrent_{};
    bool refreshQueued_ = false;
};

// The table interface Qt asks for when it meets a grid's anchor; null for any other object.
// Qt keeps it until the grid goes.
QAccessibleInterface* GridAccessibleFor(QObject* object);
