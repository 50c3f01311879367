#include "platform/WindowPlacement.h"

#include <QMetaObject>
#include <QWidget>
#include <QWindow>

void TWindowPlacement::Request(QPoint outer) {
    outer_ = outer;
    // A request for the corner the window system last reported, with nothing else on the way
    // and the frame unchanged, moves nothing and will not be answered.
    if (frameChanged_ || awaited_ || reported_ != outer) {
        awaited_ = outer;
    }
    frameChanged_ = false;
}

void TWindowPlacement::Report(QPoint outer) {
    reported_ = outer;
    if (awaited_) {
        // Reports of earlier requests, or ones made before the window manager had redrawn the
        // frame, are on their way to the corner asked for last: they change nothing.
        if (outer == *awaited_) {
            awaited_.reset();
        }
        return;
    }
    outer_ = outer;
}

void TWindowPlacement::MoveTo(QPoint outer) {
    if (!shown_) {
        outer_ = outer;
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
    window_.windowHandle()->setFramePosition(outer_);
}

void TWindowPlacement::Shown() {
    shown_ = true;
    PlaceNow();
}

void TWindowPlacement::PlaceNow() {
    if (!shown_) {
        return;
    }
    Request(outer_);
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
    return global - QPointF(outer_.x() + frame.left(), outer_.y() + frame.top());
}

void TWindowPlacement::WindowMoved() {
    if (!shown_) {
        return;
    }
    const QMargins frame = FrameMargins();
    Report(window_.geometry().topLeft() - QPoint(frame.left(), frame.top()));
}
