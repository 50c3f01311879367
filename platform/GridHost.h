#pragma once

#include <QPoint>
#include <QRect>

// The drawn control that a grid for screen readers stands for, as the grid sees it. The control
// implements it; the grid reaches the control through nothing else.
class TGridHost {
public:
    // The control's rectangle on the screen.
    virtual QRect ScreenBounds() const = 0;
    virtual bool Visible() const = 0;
    // Whether the control takes the keyboard focus, and whether it has it.
    virtual bool Focusable() const = 0;
    virtual bool Focused() const = 0;
    // A left click at `at`, in the control's own coordinates, as the mouse would give it: it
    // arrives from the event loop and goes where a click there would go.
    virtual void ClickAt(QPoint at) = 0;

protected:
    ~TGridHost() = default;
};
