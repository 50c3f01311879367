#pragma once

#include "platform/windowsystem/FrameMargins.h"
#include "platform/windowsystem/MonitorRule.h"
#include "platform/windowsystem/ScreenPixels.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QtGlobal>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

class QScreen;
class QWidget;

// Which position of a window is the truth, from what the program asked for and what the window
// system reported; positions are outer top-left corners.
//
// The window manager carries out moves late, and its reports describe older positions for a
// while. So the program's own position is the truth while requests of its own are on their
// way: a report of a corner it asked for is the answer to that request (and to every older
// one). A report of a corner it never asked for is where the window manager or the user put
// the window, which is believed: a window manager may keep a window on the screen, or the
// user may drag the frame. Only while the window manager redraws the frame are such reports
// passed over, since they describe the window with the old frame, until they have answered
// the placement asked for once more too often to be anything but a refusal (Remapped).
// Reports are matched by position alone, never by how long ago anything happened, so no late
// answer can make the position drift.
class TPositionRule {
public:
    // How far a change of frame has got: while the window manager frames the window anew, its
    // reports describe the window in the old frame.
    enum class TFrameStage {
        Kept,          // nothing about the frame awaits an answer
        Announced,     // the frame changes with the next request
        Awaited,       // a request in the new frame awaits its answer
        MappedAgain,   // ... and the window has been mapped again in it: the placement is to be
                       // asked for once more
        AskedOnceMore, // ... and it has been
    };
    // What the window system has shown of the program's moves. Refused is for good: a window
    // system does not change its mind (weston's XWayland ignores every move of a mapped window).
    enum class TMoves { Unknown, CarriedOut, Refused };

    QPoint Position() const { return position_; }
    // Where the window is, before it is shown: nothing is asked of the window system yet.
    void Preset(QPoint position) { position_ = position; }
    // The frame changes with the next request: the window manager, redrawing the frame, will
    // answer it even if the corner stays where it was.
    void AnnounceNewFrame() {
        frame_ = TFrameStage::Announced;
        asksRefused_ = 0;
    }
    // The program asks for a position, which the window system's answer reports as `answer`:
    // at a fractional scale a window stands on whole pixels of the window system, and Qt
    // measures the corner asked for and the corner reported each rounded on its own way.
    void Request(QPoint position, QPoint answer);
    void Request(QPoint position) { Request(position, position); }
    // Returns whether the report was taken as a place the program never asked for: where the
    // window manager or the user put the window.
    bool Report(QPoint position);
    // Every position held, asked for and reported is now measured otherwise (the window went
    // over to a monitor of another scale).
    void Convert(const std::function<QPoint(QPoint)>& convert);
    // The window system says where the window stands right now, beyond doubt: whatever it has
    // or has not done about earlier requests is settled. Not while the window, mapped again in
    // its new frame by a window manager that carries out moves, awaits the placement asked for
    // once more: what is seen meanwhile is the window on its way.
    void Observe(QPoint position);
    // The window has been mapped again while a change of frame awaits its answer: a window
    // manager that frames a window anew by taking it out and mapping it again may have done so
    // after it took the program's request, keeping the client corner where it was: the
    // placement is asked for once more. Mapped again after that, with a place not asked for
    // reported last, the ask has been answered with another place. A window system that does
    // so time after time refuses the place, which is then believed rather than asked for again
    // (Qt's offscreen platform pushes a window whose client corner is asked for above the
    // screen down by its frame, and shows it anew at every move).
    enum class TRemap {
        Nothing,     // no change of frame awaits an answer
        AskOnceMore, // the placement is to be asked for once more
        PlacedAnew,  // the window stands where the window system put it, not where asked
    };
    TRemap Remapped();
    // The placement has been asked for once more, after Remapped.
    void AskedOnceMore();
    bool Outstanding() const { return !awaited_.empty(); }
    // A new native window stands where the program says; nothing asked before is answered. A
    // change of frame announced for the next request still comes with it.
    void Restart();
    TFrameStage FrameStage() const { return frame_; }
    // The window system has been seen to ignore the program's moves, never having carried out
    // a single one.
    bool RefusesMoves() const { return moves_ == TMoves::Refused; }

private:
    // More requests than this unanswered means the window manager answers only some of them;
    // the oldest are forgotten.
    static constexpr std::size_t MaxAwaited = 256;
    // The placement asked for once more and answered with another place this often is refused.
    // Once is not enough: a window manager mapping the window again may answer the first with
    // the window on its way.
    static constexpr int AsksRefusedBelieved = 2;

    bool Reframing() const;
    // Counts the last report, of a place not asked for, against the latest ask once more;
    // returns whether the asks once more have now been refused often enough to believe it.
    bool RefusedOnceMore();
    // The report of a place not asked for is believed: the window stands there.
    bool Believe(QPoint position);

    QPoint position_;
    // A request not yet reported: the corner asked for, and the corner Qt was expected to report
    // for it when it went out. A report of either answers it: a change of frame on the way may
    // leave Qt's rounding otherwise than expected.
    struct TAwaited {
        QPoint Asked;
        QPoint Answer;
        bool AnsweredBy(QPoint reported) const { return reported == Asked || reported == Answer; }
    };
    std::deque<TAwaited> awaited_;   // oldest first
    std::optional<QPoint> reported_; // the corner the window system last reported
    TFrameStage frame_ = TFrameStage::Kept;
    TMoves moves_ = TMoves::Unknown;
    // How many of this change of frame's asks once more were answered with another place, and
    // whether the latest has been.
    int asksRefused_ = 0;
    bool askRefused_ = false;
};

// Where a form's window stands on the screen: its outer top-left corner, frame included, kept
// by TPositionRule and handed to Qt; and which monitor it is on, whose scale its pixels have.
//
// Positions are in the logical pixels of the window's monitor, as Qt measures the window's
// geometry. Qt measures every other screen position by the screen that holds it, so where
// monitors of different scales meet, positions are compared in the window system's pixels.
//
// TMonitorRule says which monitor the window is on, where the window system leaves that to the
// program; the placement carries out its decisions on Qt's screens. Qt's own choice, by the
// window's centre at every move, is undone.
class TWindowPlacement {
public:
    TWindowPlacement(QWidget& window, const TWindowSystem& windowSystem)
        : window_(window), monitors_(windowSystem.ProgramDecidesMonitor), frame_(windowSystem) {}
    TWindowPlacement(const TWindowPlacement&) = delete;
    TWindowPlacement& operator=(const TWindowPlacement&) = delete;

    QPoint Outer() const { return rule_.Position(); }
    // Whether the window has been shown; until then the placement only notes where it will be.
    bool OnScreen() const;

    // The program moves the outer corner (which, after a press, makes a drag). Before the window
    // is first shown this only notes where it will appear; afterwards the window goes there once
    // the event being handled is done, so setting Left and then Top moves the window once.
    void MoveTo(QPoint outer);
    // The window has been shown for the first time, at the noted corner.
    void Shown();
    // The window has been shown again as a new native window, at the program's corner: what
    // was asked of the old one will never be answered.
    void Renewed();
    // Gives the client area a new size, the outer corner staying where it is.
    void Resize(QSize clientSize);
    // Puts the outer corner in place at once, as after a change of frame.
    void PlaceNow();

    // A frameless window's client area starts at the outer corner. Switching the frame makes
    // the window manager move the client area, so the next placement always awaits its report.
    void SetFrameless(bool frameless);
    bool Frameless() const { return frame_.Frameless(); }
    // The frame around the client area: none when frameless, else what the window manager
    // says (or, while it says nothing, what it said last).
    QMargins FrameMargins() const;
    // Where a pointer at a screen position lies in the client area, measured from where the
    // program put the window: exact while the window manager is still catching up.
    // Qt's local position refers to where the window was before the window manager applied the
    // program's latest moves; the pointer's screen position (in the window system's pixels) does
    // not lag.
    QPointF NativeClientPosition(QPointF native) const;
    // The same for a pointer event, which also says where Qt measured the pointer within the
    // window (`local`). At a fractional scale Qt hands on the event's screen position rounded to
    // its logical pixels, which leaves the position measured from the window's corner up to a
    // pixel off; Qt's own position is exact wherever it agrees with that within the rounding
    // (where it does not, it lags behind the window manager).
    QPointF ClientPosition(QPointF native, QPointF local) const;

    // The window system reports the window's client corner at a new position. The report is
    // the event's own: Qt's current geometry already holds the program's latest request.
    void WindowMoved(QPoint client);
    // The window has been mapped again (TPositionRule::Remapped).
    void Remapped();
    // The window system reports a new size: a placement that waited for it goes out.
    void PlaceAgainWhenSized();
    // A mouse button went down: the window system measured the pointer from where the window
    // really was at that moment. Some window managers refuse a move without a word (one that
    // keeps windows on the screen, say); this is where the program finds out.
    void Pressed(QPointF global, QPointF local);
    // The window system is known to ignore the program's moves (TPositionRule::RefusesMoves).
    bool MovesRefused() const { return rule_.RefusesMoves(); }
    // The window system takes over a drag only now, with the pointer `shift` (in its pixels)
    // from where the last press was: the window goes there at once, where it stood at the press
    // shifted by as much, so that the pressed point is under the pointer before the window
    // system moves it on.
    void CatchUpWithPress(QPoint shift);

    // The program has moved the window since the last press: a drag is under way while the
    // button is held.
    bool MovedSincePress() const { return sincePress_ == TSincePress::Moved; }
    // During a drag by the program, the pointer is at this position of the window system's
    // pixels: the window goes over to the monitor that holds it.
    void FollowPointer(QPointF native);
    // The button that held the drag has gone up: the drag no longer decides the monitor.
    void DragEnded() { monitors_.DragEnded(); }
    // Qt has put the window on a screen by a rule of its own; it goes back on its monitor.
    void ScreenChanged();
    // Whether a size or position Qt hands over now is the window system's report, measured at
    // the scale of the window's monitor. Not while Qt holds the window on a screen of its own
    // choice, nor while the window goes over to its monitor: with every change of screen Qt
    // hands over the window's last size and place in the window system's pixels, measured
    // anew at the new screen's scale, which no window system ever reported.
    bool ReportsWindowSystem() const;
    // Monitors came, went or moved. A window left less than wholly on those that remain moves
    // the least distance that puts it wholly on the nearest.
    void MonitorsChanged();

private:
    // Where a move the program asked for stands on its way to the window system. Moves go out
    // once the event being handled is done, so that setting Left and then Top moves the window
    // once; a placement put in place at once leaves the queued call nothing to do.
    enum class TQueuedMove {
        None,  // nothing is queued
        Due,   // a move waits, and the call that sends it is queued
        Spent, // the call is queued, but the move has gone out already
    };

    // Whether the window has been shown on the screen (OnScreen).
    enum class TStage { Unshown, Shown };
    // What the next placement asks of the window system.
    enum class TNextPlacement {
        Corner,        // the outer corner
        CornerAndSize, // ... and the client size in pixels, after a change of scale
    };
    // Whether the program has moved the window since the last press (a drag, while the button
    // is held).
    enum class TSincePress { Still, Moved };
    // Where Qt's screen for the window stands.
    enum class TScreenStage {
        Kept,      // the window's monitor, as the placement set it
        Switching, // being set: what Qt reports meanwhile is its own measure
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        Reverted, // Qt's choice of screen has just been undone (see ScreenChanged)
#endif
    };

    // Where the client area's top-left corner belongs on the screen.
    QPoint ClientOrigin() const;
    // The same, and the frame, in the window system's pixels.
    QPointF NativeClientOrigin() const;
    QMargins NativeFrameMargins() const;
    // The window with its frame, in the window system's pixels.
    TScreenRect NativeOuter() const;
    // The outer corner that the window system's answer to a request for `outer` reports.
    QPoint Answer(QPoint outer) const;
    // Whether the window is asked for by its client corner rather than its outer one.
    bool PlacedByClientCorner(QPoint outer) const;
    // Where asking for the outer corner `outer` by that corner puts the client corner, in the
    // window system's pixels.
    QPoint NativeClientByOuter(QPoint outer) const;
    // The outer corner Qt reports for a client corner in the window system's pixels.
    QPoint LogicalReport(QPoint nativeClient) const;
    // The corner the window is asked for by, for the outer corner last asked for.
    QPoint PlacementCorner() const;
    // Where a request for the outer corner `outer` puts the client corner, in the window
    // system's pixels.
    QPoint NativeClientFor(QPoint outer) const;
    // The window goes over to another monitor, as TMonitorRule decided.
    void GoOver(const TMonitorSwitch& change);
    void SetMonitor(QScreen& screen);
    // Where the window's monitor stands in Qt's order of screens, while it is there.
    std::optional<std::size_t> MonitorIndex() const;
    // The window has been placed by something other than the program's drag.
    void PlacedElsewhere();
    // Moves the outer corner, as MoveTo, for the placement's own reasons.
    void Place(QPoint outer);
    // The native window once shown, else null.
    const QWindow* ShownHandle() const;
    void Request(QPoint outer);
    void SendQueuedMove();
    void SendPlacement();

    QWidget& window_;
    TPositionRule rule_;
    TMonitorRule monitors_;
    TFrameMargins frame_;
    // The corner last asked for, which the window system is told. A late report may change what
    // the program believes before a queued move is handed over; the move still goes where the
    // program asked.
    QPoint target_;
    QSize clientSize_; // the client size last asked for
    TStage stage_ = TStage::Unshown;
    TQueuedMove queuedMove_ = TQueuedMove::None;
    QPointer<QScreen> monitor_; // the monitor the window is on, once shown
    TScreenScale scale_;        // its corner and scale, kept for when it goes away
    TNextPlacement next_ = TNextPlacement::Corner;
    TSincePress sincePress_ = TSincePress::Still;
    QPoint outerAtPress_; // the outer corner when a mouse button last went down
    TScreenStage screen_ = TScreenStage::Kept;
};
