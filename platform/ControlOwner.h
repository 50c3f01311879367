#pragma once

#include "raster/Rect.h"

class QWidget;
class TFocusChain;
class TGraphicControl;

// What a control needs of the form it lives on. The form implements it; the controls reach the
// form through nothing else.
class TControlOwner {
public:
    // The form's window: the buttons' parent, and the surface the drawn controls are painted on.
    virtual QWidget& Surface() const = 0;
    // Repaints a rectangle of the client area once the running handler has returned.
    virtual void InvalidateClient(const TRect& rect) = 0;
    // A drawn control was hidden: it gets no more mouse events, not even the end of a capture.
    virtual void GraphicControlHidden(const TGraphicControl& control) = 0;
    // The form's Tab order and default button, which its buttons join.
    virtual TFocusChain& FocusChain() = 0;
    // A left click at a point of the client area, as the mouse would give one: its press and
    // release go where the mouse's would, and nowhere while a modal window holds the input.
    virtual void ClickClient(int x, int y) = 0;

protected:
    ~TControlOwner() = default;
};
