#include "platform/WindowPlacement.h"

#include <QMetaObject>
#include <QMoveEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <algorithm>

bool TPositionRule::Reframing() const {
    return frame_ == TFrameStage::Awaited || frame_ == TFrameStage::MappedAgain ||
           frame_ == TFrameStage::AskedOnceMore;
}

void TPositionRule::Request(QPoint position) {
    position_ = position;
    const bool newFrame = frame_ == TFrameStage::Announced;
    if (newFrame) {
        frame_ = TFrameStage::Awaited;
    }
    // A request for the corner the window system last reported, with nothing else on the way
    // and the frame unchanged, moves nothing and will not be answered.
    if (!newFrame && awaited_.empty() && reported_ == position) {
        return;
    }
    awaited_.push_back(position);
    if (awaited_.size() > MaxAwaited) {
        awaited_.pop_front();
    }
}

void TPositionRule::Report(QPoint position) {
    reported_ = position;
    // The window system reports a corner once however often it was asked for in a row: the
    // report answers the last request for it and every request before that.
    const auto answered = std::find(awaited_.rbegin(), awaited_.rend(), position);
    if (answered != awaited_.rend()) {
        // The answer to a change of frame says nothing of moves: a window system may place a
        // window it frames anew as it places a new one, and ignore its moves otherwise.
        if (!Reframing() && moves_ == TMoves::Unknown) {
            moves_ = TMoves::CarriedOut;
        }
        awaited_.erase(awaited_.begin(), answered.base());
        if (awaited_.empty() && Reframing()) {
            frame_ = TFrameStage::Kept;
        }
        return;
    }
    if (Reframing()) {
        return; // the window with its old frame, on the way to the corner asked for
    }
    position_ = position;
    awaited_.clear();
}

bool TPositionRule::Remapped() {
    if (!Reframing()) {
        return false;
    }
    frame_ = TFrameStage::MappedAgain;
    return true;
}

void TPositionRule::AskedOnceMore() {
    if (frame_ == TFrameStage::MappedAgain) {
        frame_ = TFrameStage::AskedOnceMore;
    }
}

void TPositionRule::Observe(QPoint position) {
    // A window system that has never carried out a move is not waited for: the press is how
    // the program learns that it refuses them, and where its compositor has put the window.
    const bool mappedAgain =
        frame_ == TFrameStage::MappedAgain || frame_ == TFrameStage::AskedOnceMore;
    if (mappedAgain && moves_ == TMoves::CarriedOut) {
        return;
    }
    // Found elsewhere than asked, with requests on their way and not one ever answered: this
    // window system does not carry out a program's moves at all.
    if (position != position_ && !awaited_.empty() && moves_ == TMoves::Unknown) {
        moves_ = TMoves::Refused;
    }
    position_ = position;
    reported_ = position;
    awaited_.clear();
    if (Reframing()) {
        frame_ = TFrameStage::Kept;
    }
}

void TPositionRule::Restart() {
    awaited_.clear();
    reported_.reset();
    if (Reframing()) {
        frame_ = TFrameStage::Kept;
    }
}

void TWindowPlacement::Request(QPoint outer) {
    target_ = outer;
    rule_.Request(outer);
}

void TWindowPlacement::MoveTo(QPoint outer) {
    if (!shown_) {
        rule_.Preset(outer);
        return;
    }
    Request(outer);
    const TQueuedMove before = queuedMove_;
    queuedMove_ = TQueuedMove::Due;
    if (before != TQueuedMove::None) {
        return; // the call that sends it is queued already
    }
    // Queued behind the event being handled; dropped with the window.
    QMetaObject::invokeMethod(
        &window_, [this] { SendQueuedMove(); }, Qt::QueuedConnection);
}

void TWindowPlacement::SendQueuedMove() {
    const bool due = queuedMove_ == TQueuedMove::Due;
    queuedMove_ = TQueuedMove::None;
    if (due) {
        SendPlacement();
    }
}

void TWindowPlacement::SendPlacement() {
    QWindow& handle = *window_.windowHandle();
    if (frameless_ && !handle.frameMargins().isNull()) {
        // A window manager that still publishes a frame for a window it no longer decorates
        // (metacity keeps the old one) also places the window by it. Asked for by its client
        // corner, the same point as the outer corner here, Qt takes that published frame off
        // first and the window manager adds it back: the window lands where asked.
        handle.setPosition(target_);
    } else {
        handle.setFramePosition(target_);
    }
}

namespace {

// Hands the window system's reports of where the window is to the placement. They are watched
// on the native window, not the widget: the widget hears of a move only when its own idea of
// the position changes, and so misses the answer that refuses a move.
class TMoveWatcher : public QObject {
public:
    TMoveWatcher(QWindow& window, TWindowPlacement& placement)
        : QObject(&window), window_(window), placement_(placement) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Qt also sends a move event at once when the program itself asks for a place.
        if (event->type() == QEvent::Move && event->spontaneous()) {
            placement_.WindowMoved(static_cast<QMoveEvent*>(event)->pos());
        } else if (event->type() == QEvent::Expose && window_.isExposed()) {
            placement_.Remapped();
        } else if (event->type() == QEvent::Resize && event->spontaneous()) {
            placement_.PlaceAgainWhenSized();
        }
        return false;
    }

private:
    QWindow& window_;
    TWindowPlacement& placement_;
};

} // namespace

void TWindowPlacement::Shown() {
    shown_ = true;
    clientSize_ = window_.size();
    new TMoveWatcher(*window_.windowHandle(), *this); // owned by the native window
    PlaceNow();
}

void TWindowPlacement::Renewed() {
    rule_.Restart();
    clientSize_ = window_.size();
    new TMoveWatcher(*window_.windowHandle(), *this); // the old one went with the old window
    PlaceNow();
}

void TWindowPlacement::PlaceNow() {
    if (!shown_) {
        return;
    }
    Request(Outer());
    if (queuedMove_ == TQueuedMove::Due) {
        queuedMove_ = TQueuedMove::Spent;
    }
    SendPlacement();
}

void TWindowPlacement::Resize(QSize clientSize) {
    clientSize_ = clientSize;
    if (!shown_) {
        window_.resize(clientSize);
        return;
    }
    // A resize also tells the window system where the window goes, by the corner the window was
    // last placed by. Placed by its outer corner (or, without a frame, by its client corner,
    // the same point) just before, it goes nowhere: Qt's own idea of the client corner, which
    // lags behind the window manager, never makes the window jump.
    SendPlacement();
    window_.setGeometry(QRect(target_, clientSize));
    PlaceNow();
}

void TWindowPlacement::SetFrameless(bool frameless) {
    if (frameless == frameless_) {
        return;
    }
    NoteFrame(); // the sizeable frame, before it goes
    frameless_ = frameless;
    rule_.AnnounceNewFrame();
}

void TWindowPlacement::NoteFrame() {
    if (frameless_ || !shown_) {
        return;
    }
    if (const QWindow* handle = window_.windowHandle(); handle != nullptr) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull()) {
            sizeableMargins_ = frame;
        }
    }
}

QMargins TWindowPlacement::FrameMargins() const {
    if (frameless_) {
        return {};
    }
    if (const QWindow* handle = window_.windowHandle(); handle != nullptr && shown_) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull()) {
            return frame;
        }
    }
    return sizeableMargins_;
}

QPoint TWindowPlacement::ClientOrigin() const {
    const QMargins frame = FrameMargins();
    return Outer() + QPoint(frame.left(), frame.top());
}

QPointF TWindowPlacement::ClientPosition(QPointF global) const {
    return global - QPointF(ClientOrigin());
}

void TWindowPlacement::WindowMoved(QPoint client) {
    if (!shown_) {
        return;
    }
    NoteFrame();
    const QMargins frame = FrameMargins();
    rule_.Report(client - QPoint(frame.left(), frame.top()));
}

void TWindowPlacement::Remapped() {
    if (!shown_) {
        return;
    }
    NoteFrame();
    if (rule_.Remapped()) {
        PlaceAgainWhenSized();
    }
}

void TWindowPlacement::PlaceAgainWhenSized() {
    NoteFrame();
    // A placement also asks for the size Qt holds, which a report of an older resize may have
    // given it: the request waits until the window system reports the size last asked for.
    QWindow& handle = *window_.windowHandle();
    if (rule_.FrameStage() != TPositionRule::TFrameStage::MappedAgain ||
        handle.size() != clientSize_) {
        return;
    }
    rule_.AskedOnceMore();
    SendPlacement();
}

void TWindowPlacement::Pressed(QPointF global, QPointF local) {
    if (!shown_) {
        return;
    }
    NoteFrame();
    const QPoint client = (global - local).toPoint();
    if (client != ClientOrigin()) {
        const QMargins frame = FrameMargins();
        rule_.Observe(client - QPoint(frame.left(), frame.top()));
    }
}
