#pragma once

#include "platform/Color.h"
#include "platform/Events.h"
#include "raster/Rect.h"

#include <QColor>
#include <QRect>
#include <Qt>

// TRect is right/bottom exclusive, like QRect's width and height but unlike its right().
inline QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Desktop colours come from the application's palette at the time of the call.
QColor ToQColor(const TColor& color);

// The Shift, Ctrl and Alt keys held.
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers);
