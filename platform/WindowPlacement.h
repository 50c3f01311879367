#pragma once

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <optional>

class QWidget;

// Which position of a window is the truth, from what the program asked for and what the window
// system reported; positions are outer top-left corners.
//
// The window manager carries out a move late, and until it has, its reports describe older
// positions. So the program's own position is the truth while a request of its own is
// outstanding; a report of exactly the corner asked for last confirms it; and only a report
// that comes while nothing is outstanding is a move by the user (by the frame) or by the window
// manager, which is then adopted. Reports are matched by position alone, never by how long ago
// anything happened, so the position cannot drift from a late answer.
class TPositionRule {
public:
    QPoint Position() const { return position_; }
    // Where the window is, before it is shown: nothing is asked of the window system yet.
    void Preset(QPoint position) { position_ = position; }
    // The program asks for a position. `frameChanged`: the window manager is redrawing the
    // frame, so it will answer even if the corner stays where it was.
    void Request(QPoint position, bool frameChanged);
    void Report(QPoint position);
    bool Outstanding() const { return awaited_.has_value(); }

private:
    QPoint position_;
    std::optional<QPoint> awaited_;  // the corner last asked for and not yet reported
    std::optional<QPoint> reported_; // the corner the window system last reported
};

// Where a form's window stands on the screen: its outer top-left corner, frame included, kept
// by TPositionRule and handed to Qt.
class TWindowPlacement {
public:
    explicit TWindowPlacement(QWidget& window) : window_(window) {}
    TWindowPlacement(const TWindowPlacement&) = delete;
    TWindowPlacement& operator=(const TWindowPlacement&) = delete;

    QPoint Outer() const { return rule_.Position(); }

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

private:
    void Request(QPoint outer);
    void ApplyWhenDue();

    QWidget& window_;
    TPositionRule rule_;
    bool shown_ = false;
    bool frameless_ = false;
    bool frameChanged_ = false;
    bool due_ = false;    // a move waits to be handed to the window system
    bool queued_ = false; // ... and a call to hand it over is queued
    mutable QMargins sizeableMargins_;
};
