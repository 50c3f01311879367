#include "platform/WindowPlacement.h"

#include <QMetaObject>
#include <QWidget>
#include <QWindow>

void TPositionRule::Request(QPoint position, bool frameChanged) {
    position_ = position;
    // A request for the corner the window system last reported, with nothing else on the way
    // and the frame unchanged, moves nothing and will not be answered.
    if (frameChanged || awaited_ || reported_ != position) {
        awaited_ = position;
    }
}

void TPositionRule::Report(QPoint position) {
    reported_ = position;
    if (awaited_) {
        // Reports of earlier requests, or ones made before the window manager had redrawn the
        // frame, are on their way to the corner asked for last: they change nothing.
        if (position == *awaited_) {
            awaited_.reset();
        }
        return;
    }
    position_ = position;
}

void TWindowPlacement::Request(QPoint outer) {
    rule_.Request(outer, frameChanged_);
    frameChanged_ = false;
}

void TWindowPlacement::MoveTo(QPoint outer) {
    if (!shown_) {
        rule_.Preset(outer);
        return;
    }
    Request(outer);
    due_ = true;
    if (queued_) {
        return;
    }
    queued_ = true;
    // Queued behind the event being handled; dropped with the window.
    QMetaObject::invokeMethod(
        &window_,
        [this] {
            queued_ = false;
            ApplyWhenDue();
        },
        Qt::QueuedConnection);
}

void TWindowPlacement::ApplyWhenDue() {
    if (!due_) {
        return;
    }
    due_ = false;
    window_.windowHandle()->setFramePosition(Outer());
}

void TWindowPlacement::Shown() {
    shown_ = true;
    PlaceNow();
}

void TWindowPlacement::PlaceNow() {
    if (!shown_) {
        return;
    }
    Request(Outer());
    due_ = true;
    ApplyWhenDue();
}

void TWindowPlacement::SetFrameless(bool frameless) {
    if (frameless == frameless_) {
        return;
    }
    FrameMargins(); // remember the sizeable frame before it goes
    frameless_ = frameless;
    frameChanged_ = true;
}

QMargins TWindowPlacement::FrameMargins() const {
    if (frameless_) {
        return {};
    }
    if (const QWindow* handle = window_.windowHandle(); handle != nullptr && shown_) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull()) {
            sizeableMargins_ = frame;
        }
    }
    return sizeableMargins_;
}

QPointF TWindowPlacement::ClientPosition(QPointF global) const {
    const QMargins frame = FrameMargins();
    return global - QPointF(Outer().x() + frame.left(), Outer().y() + frame.top());
}

void TWindowPlacement::WindowMoved() {
    if (!shown_) {
        return;
    }
    const QMargins frame = FrameMargins();
    rule_.Report(window_.geometry().topLeft() - QPoint(frame.left(), frame.top()));
}
