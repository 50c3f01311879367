#pragma once

#include "platform/GridSource.h"

#include <QRect>

class QAccessibleInterface;
class QWidget;

// What a grid's table interface and its cell interfaces ask of the grid behind them
// (TAccessibleGrid), which knows the control, its stand-in widget and the source. The names
// and states they show come from Source().
class TGridAccess {
public:
    virtual const TGridSource& Source() const = 0;
    // The window the control is drawn on.
    virtual QWidget& Surface() const = 0;
    // The whole control, and one of its cells, on the screen.
    virtual QRect ScreenRect() const = 0;
    virtual QRect CellScreenRect(int column, int row) const = 0;
    virtual bool Visible() const = 0;
    // Whether the control takes the keyboard focus, and whether it has it.
    virtual bool Focusable() const = 0;
    virtual bool Focused() const = 0;
    // The cell's default action (TAccessibleGrid::PressCell).
    virtual void PressCell(int column, int row) = 0;
    // Qt has let the table interface go.
    virtual void TableGone(const QAccessibleInterface& table) = 0;

protected:
    ~TGridAccess() = default;
};
