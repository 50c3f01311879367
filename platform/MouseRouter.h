#pragma once

#include "platform/Events.h"

#include <QPoint>

class TClientSurface;
class TGraphicControl;

// Decides which of the form's drawn controls, or the form itself, gets a mouse event, and in
// whose coordinates. A point goes to the last visible graphic control, in stored order, that
// contains it, else to the form. A left press captures the mouse for whatever got it: every
// event until the left release goes there, in its coordinates, wherever the pointer is. Right
// and middle presses capture nothing. Hidden controls get nothing.
//
// Positions are client coordinates of the form. The buttons are Qt widgets of their own and
// never pass through here.
class TMouseRouter {
public:
    // `form` and `formHandlers` receive what falls on the surface outside every control.
    TMouseRouter(const TClientSurface& surface, TObject& form, const TMouseHandlers& formHandlers)
        : surface_(surface), form_{&form, &formHandlers} {}

    void Press(TMouseButton button, TShiftState shift, QPoint client);
    void Move(TShiftState shift, QPoint client);
    void Release(TMouseButton button, TShiftState shift, QPoint client);
    // A left press and its release at one point, with the buttons held as a click by the mouse
    // holds them.
    void Click(QPoint client);

    bool Capturing() const { return capturing_; }
    // The capture ends without its left release having been seen (a modal box opened, or the
    // release happened where the form could not see it): the capturing control is told with
    // a left release at (-1, -1) whose shift state holds ssCancelled.
    void CancelCapture();
    // A hidden control gets nothing more, not even the end of its capture.
    void Forget(const TGraphicControl& control);

private:
    // The receiver of an event: a graphic control, or the form; none outside the window.
    struct TTarget {
        TObject* Sender = nullptr;
        const TMouseHandlers* Handlers = nullptr;
        const TGraphicControl* Control = nullptr; // null for the form
    };

    TTarget TargetAt(QPoint client) const;
    TTarget Receiver(QPoint client) const;
    // The point in the receiver's own coordinates, from where it stands now.
    static QPoint Local(const TTarget& target, QPoint client);

    const TClientSurface& surface_;
    const TTarget form_;
    bool capturing_ = false;
    TTarget capture_;
};
