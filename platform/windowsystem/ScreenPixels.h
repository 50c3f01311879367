#pragma once

#include "platform/windowsystem/MonitorLayout.h"

#include <QPoint>
#include <QPointF>
#include <optional>
#include <vector>

class QScreen;

// Qt's logical coordinates and the window system's pixels behind them. Qt gives each screen
// logical coordinates of its own: from the screen's top-left corner, which is the same point in
// both, at the screen's scale. Positions on different screens therefore do not line up: where
// monitors of different scales meet, Qt's coordinates jump. The pointer and the windows live in
// the window system's pixels, which do not.

struct TScreenScale {
    QPoint Origin; // the screen's top-left corner
    qreal Scale = 1;
};

TScreenScale ScaleOf(const QScreen& screen);
QPointF NativeFromLogical(QPointF logical, const TScreenScale& screen);
QPointF LogicalFromNative(QPointF native, const TScreenScale& screen);
// A window's corner as Qt hands it to the window system and takes it back: a window stands on
// whole pixels of the window system, and Qt rounds from the screen's corner either way.
QPoint NativeWindowCorner(QPoint logical, const TScreenScale& screen);
QPoint LogicalWindowCorner(QPoint native, const TScreenScale& screen);
// A screen position as Qt gives it with an input event: measured by the screen that holds it.
QPointF NativeFromGlobal(QPointF global);
// The screen that holds a point of the window system's pixels, if any.
QScreen* ScreenAtNative(QPoint native);
// The largest scale of any screen (1 without screens).
qreal LargestScale();
// Every screen's area in the window system's pixels, with its scale, in Qt's order of screens.
std::vector<TMonitor> Monitors();
// Where the pointer is now, in the window system's pixels, where the window system tells it to
// the pixel (an X server); Qt hands on a pointer position measured in the logical pixels of the
// screen that holds it, rounded: on a screen of scale 2, to even pixels.
std::optional<QPoint> NativePointerNow();
