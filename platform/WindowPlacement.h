#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <optional>

class QWidget;

// Where a form's window stands on the screen: its outer top-left corner, frame included.
//
// The window manager carries out a move late, and until it has, Qt's idea of the position is
// stale. So the program's own position is the truth while a request of its own is
// outstanding; the window system's report of exactly the requested corner confirms it; and
// only a report that comes while nothing is outstanding is a move by the user (by the frame)
// or by the window manager, which is then adopted. Reports are matched by position alone,
// never by how long ago anything happened.
class TWindowPlacement {
public:
    explicit TWindowPlacement(QWidget& window) : window_(window) {}
    TWindowPlacement(const TWindowPlacement&) = delete;
    TWindowPlacement& operator=(const TWindowPlacement&) = delete;

    QPoint Outer() const { return outer_; }

    // The program moves the outer corner. Before the window is first shown this only notes
    // where it will appear; afterwards the window goes there once the event being handled is
    // done, so setting Left and then Top moves the window once.
    void MoveTo(QPoint outer);
    // The window has been shown for the first time, at the noted corner.
    void Shown();
    // Puts the outer corner in place at once: after a resize (which makes Qt place the client
    // corner again) or a change of frame.
    void PlaceNow();

    // A frameless window's client area starts at the outer corner. Switching the frame makes
    // the window manager move the client area, so the next placement always awaits its report.
    void SetFrameless(bool frameless);
    bool Frameless() const { return frameless_; }
    // The frame around the client area: none when frameless, else what the window manager
    // last said (kept from the last time it said anything, while the window has no frame).
    QMargins FrameMargins() const;
    // Where a pointer at a screen position lies in the client area, measured from where the
    // program put the window: exact while the window manager is still catching up.
    QPointF ClientPosition(QPointF global) const;

    // The window system reports the window at a new position.
    void WindowMoved();

    // The rule on outer corners, for the calls above and for tests.
    void Request(QPoint outer);
    void Report(QPoint outer);
    bool Outstanding() const { return awaited_.has_value(); }

private:
    void ApplyWhenDue();

    QWidget& window_;
    QPoint outer_;
    std::optional<QPoint> awaited_;  // the corner last asked for and not yet reported
    std::optional<QPoint> reported_; // the corner the window system last reported
    bool shown_ = false;
    bool frameless_ = false;
    bool frameChanged_ = false;
    bool due_ = false;    // a move waits to be handed to the window system
    bool queued_ = false; // ... and a call to hand it over is queued
    mutable QMargins sizeableMargins_;
};
