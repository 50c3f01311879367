#pragma once

#include "platform/MouseRouter.h"

#include <QPoint>
#include <QPointF>

class QMouseEvent;
class TWindowPlacement;

// Turns the Qt mouse events of the form's window into the router's presses, moves and releases:
// positions measured from where the program put the window, the buttons and keys held as a
// shift state, and a capture ended when its left release happened where the window could not
// see it.
class TPointerInput {
public:
    TPointerInput(TWindowPlacement& placement, const TClientSurface& surface, TObject& form,
                  const TMouseHandlers& formHandlers)
        : placement_(placement), router_(surface, form, formHandlers) {}

    void MouseEvent(QMouseEvent& event);
    // A left click at a client point that no pointer made (a screen reader's press): it goes
    // through the router as the mouse's click would, and not at all while the window is blocked,
    // as Qt gives a blocked window no mouse events.
    void Click(QPoint client);
    // A modal window took the mouse (the capture ends without its release), or let it go.
    void Blocked(bool blocked);
    // A hidden control gets nothing more.
    void Forget(const TGraphicControl& control) { router_.Forget(control); }
    // Where on the screen a mouse button last went down, as the window system measured it then,
    // in its own pixels.
    QPoint PressedAt() const { return pressedAt_; }

private:
    // The event's pointer position in the window system's pixels.
    static QPointF NativePosition(const QMouseEvent& event);
    TWindowPlacement& placement_;
    TMouseRouter router_;
    QPoint pressedAt_;
    bool blocked_ = false;
};
