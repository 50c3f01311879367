/*
 * Finds one receiver for a mouse event and calls its handler with the point in that receiver's
 * coordinates. Press, Move and Release all start from Receiver, which prefers the captured target
 * to the one under the pointer. capturing_ and capture_ change together, and before a handler
 * runs, so a handler that re-enters the router finds them settled.
 */
#include "platform/MouseRouter.h"

#include "platform/ClientSurface.h"
#include "platform/Dispatch.h"
#include "platform/GraphicControl.h"

TMouseRouter::TTarget TMouseRouter::TargetAt(QPoint client) const {
    if (!surface_.Contains(client)) {
        return {}; // outside the window: nobody's, unless captured
    }
    if (TGraphicControl* control = surface_.ControlAt(client)) {
        return {control, control, control};
    }
    return form_;
}

TMouseRouter::TTarget TMouseRouter::Receiver(QPoint client) const {
    return capturing_ ? capture_ : TargetAt(client);
}

QPoint TMouseRouter::Local(const TTarget& target, QPoint client) {
    if (target.Control == nullptr) {
        return client;
    }
    // A control at Left 30, Top 20 gets the client point (35, 28) as (5, 8).
    return client - QPoint(target.Control->Left(), target.Control->Top());
}

// Each handler is copied before it runs: it may replace itself while running.

void TMouseRouter::Press(TMouseButton button, TShiftState shift, QPoint client) {
    const TTarget target = Receiver(client);
    // A press outside the window stops here, so it starts no capture.
    if (target.Sender == nullptr) {
        return;
    }
    if (button == mbLeft) {
        capturing_ = true;
        capture_ = target;
    }
    if (const TMouseEvent handler = target.Handlers->OnMouseDown) {
        const QPoint at = Local(target, client);
        RunHandler([&] { handler(target.Sender, button, shift, at.x(), at.y()); });
    }
}

void TMouseRouter::Move(TShiftState shift, QPoint client) {
    const TTarget target = Receiver(client);
    if (target.Sender == nullptr) {
        return;
    }
    if (const TMouseMoveEvent handler = target.Handlers->OnMouseMove) {
        const QPoint at = Local(target, client);
        RunHandler([&] { handler(target.Sender, shift, at.x(), at.y()); });
    }
}

void TMouseRouter::Release(TMouseButton button, TShiftState shift, QPoint client) {
    const TTarget target = Receiver(client);
    // The target was read above, so the capturing control still gets the release that ends its
    // capture.
    if (button == mbLeft) {
        capturing_ = false;
        capture_ = {};
    }
    if (target.Sender == nullptr) {
        return;
    }
    if (const TMouseEvent handler = target.Handlers->OnMouseUp) {
        const QPoint at = Local(target, client);
        RunHandler([&] { handler(target.Sender, button, shift, at.x(), at.y()); });
    }
}

void TMouseRouter::Click(QPoint client) {
    Press(mbLeft, TShiftState(ssLeft), client);
    Release(mbLeft, TShiftState(), client);
}

void TMouseRouter::CancelCapture() {
    if (!capturing_) {
        return;
    }
    // Copied because clearing capture_ also clears the Handlers pointer read below.
    const TTarget target = capture_;
    capturing_ = false;
    capture_ = {};
    if (const TMouseEvent handler = target.Handlers->OnMouseUp) {
        RunHandler([&] { handler(target.Sender, mbLeft, TShiftState(ssCancelled), -1, -1); });
    }
}

void TMouseRouter::Forget(const TGraphicControl& control) {
    // The form's capture has a null Control, so hiding a control leaves it alone.
    if (capturing_ && capture_.Control == &control) {
        capturing_ = false;
        capture_ = {};
    }
}
