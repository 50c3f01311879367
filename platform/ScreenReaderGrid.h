#pragma once

#include "platform/GridChanges.h"

#include <memory>

class QAccessibleInterface;
class QObject;
class TControlWidget;
class TGridContent;
class TGridHost;

// A drawn control shown to screen readers as a table: one cell per cell of the content, named
// and described by it, placed where it says, and pressed like a click on its centre. The table
// (TGridTableAccessible) and its cells (TGridCellAccessible) read the content and reach the
// control through its host side (TGridHost); Qt knows the table by the control's stand-in
// widget.
//
// The control's pixels change only through its canvas, and every change of what a cell means
// repaints it, so after each repaint request (once the running handler has returned) the grid
// looks at the cells' marks and tells screen readers of the cells that changed (TGridChanges).
//
// While the control has the keyboard focus, its current cell has it for screen readers: the
// focus moves to the cell whenever the control gets the focus or the current cell moves, and a
// change of the focused cell's mark is announced with the cell's text (platform/FocusedChange).
//
// A screen reader may keep what it last read of an object's text for a while (Orca 48 keeps it
// for two seconds), so a cell whose mark changed under the focus is made a new object once the
// focus has left it: coming back to it, the reader reads it as it is.
class TScreenReaderGrid final {
public:
    TScreenReaderGrid(TGridHost& host, const TGridContent& content, TControlWidget& anchor);
    ~TScreenReaderGrid();
    TScreenReaderGrid(const TScreenReaderGrid&) = delete;
    TScreenReaderGrid& operator=(const TScreenReaderGrid&) = delete;

    // The object Qt's accessibility framework knows the grid by.
    QObject* Anchor() const;

    // The control's pixels, bounds, visibility or focus changed: the grid looks at the cells
    // once the running handler has returned.
    void ContentChanged();

private:
    QAccessibleInterface* MakeTable();
    void Refresh();

    TGridHost& host_;
    const TGridContent& content_;
    TControlWidget& anchor_;
    // The table interface Qt holds for the anchor, while it holds one.
    QAccessibleInterface* table_ = nullptr;
    // Runs the queued look; it goes with the grid, and the look with it.
    std::unique_ptr<QObject> context_;
    TGridChanges changes_;
    bool refreshQueued_ = false;
};
