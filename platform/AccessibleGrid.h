#pragma once

#include "platform/ControlWidget.h"
#include "platform/GridAccess.h"
#include "platform/GridSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class TGraphicControl;

// A graphic control seen by screen readers as a table: one cell per cell of the source, named
// and described by it, placed where the source says, and pressed like a click on its centre.
//
// The control's pixels change only through its canvas, and every change of what a cell means
// repaints it, so after each repaint request (once the running handler has returned) the grid
// compares each cell's state with what it last reported and announces the cells that changed.
//
// While the control has the keyboard focus, its current cell has it for screen readers: the
// focus moves to the cell whenever the control gets the focus or the current cell moves, and a
// change of the focused cell's state is announced with the cell's name, as its text reads
// (platform/FocusedChange).
//
// A screen reader may keep what it last read of an object's text for a while (Orca 48 keeps it
// for two seconds), so a cell whose state changed under the focus is made a new object once the
// focus has left it: coming back to it, the reader reads it as it is.
//
// Screen readers see the grid through a table interface (TGridAccessible) and its cells'
// (TCellAccessible), which ask the grid what they show (TGridAccess); the grid is what the
// control's stand-in widget shows in the control's place (TStandInAccessible).
class TAccessibleGrid final : private TGridAccess, private TStandInAccessible {
public:
    // The grid is known to Qt by the control's stand-in widget.
    TAccessibleGrid(TGraphicControl& control, const TGridSource& source, TControlWidget& anchor);
    ~TAccessibleGrid();
    TAccessibleGrid(const TAccessibleGrid&) = delete;
    TAccessibleGrid& operator=(const TAccessibleGrid&) = delete;

    // The object Qt's accessibility framework knows the grid by.
    QObject* Anchor() const;

    // The control's pixels or bounds changed: look at the cells once the handler has returned.
    void ContentChanged();
    // The cell's default action: a left click on its centre, delivered to the control's own
    // press and release handlers from the event loop, as a click by the mouse would be. It is
    // not pointer input, so it neither takes nor ends a capture of the mouse.
    void PressCell(int column, int row) override;

private:
    void Refresh();
    void Click(int column, int row);
    std::vector<std::string> States() const;
    // A rectangle in the control's own coordinates, on the screen.
    QRect OnScreen(const TRect& rect) const;

    // TGridAccess
    const TGridSource& Source() const override { return source_; }
    QWidget& Surface() const override;
    QRect ScreenRect() const override;
    QRect CellScreenRect(int column, int row) const override;
    bool Visible() const override;
    bool Focusable() const override;
    bool Focused() const override;
    void TableGone(const QAccessibleInterface& table) override;

    // TStandInAccessible
    QAccessibleInterface* MakeAccessible() override;

    TGraphicControl& control_;
    const TGridSource& source_;
    TControlWidget& anchor_;
    // The table interface Qt holds for the anchor, while it holds one.
    QAccessibleInterface* table_ = nullptr;
    // Runs the queued work; it goes with the grid, and the work with it.
    std::unique_ptr<QObject> context_;
    std::vector<std::string> reported_; // row by row
    bool reportedFocus_ = false;
    TGridCell reportedCurrent_{};
    // The focused cell, if its state changed while it had the focus: it is made anew once the
    // focus has left it.
    std::optional<TGridCell> renewWhenLeft_;
    bool refreshQueued_ = false;
};
