#include "platform/MouseRouter.h"

#include "platform/Dispatch.h"
#include "platform/Form.h"

TMouseRouter::TTarget TMouseRouter::TargetAt(QPoint client) const {
    if (client.x() < 0 || client.y() < 0 || client.x() >= form_.ClientWidth() ||
        client.y() >= form_.ClientHeight()) {
        return {}; // outside the window: nobody's, unless captured
    }
    const std::vector<TGraphicControl*>& controls = form_.GraphicControls();
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        if ((*control)->Visible() && (*control)->BoundsRect().Contains(client.x(), client.y())) {
            return {*control, true};
        }
    }
    return {nullptr, true};
}

TMouseRouter::TTarget TMouseRouter::Receiver(QPoint client) const {
    return capturing_ ? capture_ : TargetAt(client);
}

QPoint TMouseRouter::Local(const TTarget& target, QPoint client) const {
    if (target.Control == nullptr) {
        return client;
    }
    return client - QPoint(target.Control->Left(), target.Control->Top());
}

void TMouseRouter::Press(TMouseButton button, TShiftState shift, QPoint client) {
    const TTarget target = Receiver(client);
    if (!target.Valid) {
        return;
    }
    if (button == mbLeft) {
        capturing_ = true;
        capture_ = target;
    }
    DeliverPress(target, button, shift, Local(target, client));
}

void TMouseRouter::Move(TShiftState shift, QPoint client) {
    const TTarget target = Receiver(client);
    if (target.Valid) {
        DeliverMove(target, shift, Local(target, client));
    }
}

void TMouseRouter::Release(TMouseButton button, TShiftState shift, QPoint client) {
    const TTarget target = Receiver(client);
    if (button == mbLeft) {
        capturing_ = false;
        capture_ = {};
    }
    if (target.Valid) {
        DeliverRelease(target, button, shift, Local(target, client));
    }
}

void TMouseRouter::CancelCapture() {
    if (!capturing_) {
        return;
    }
    const TTarget target = capture_;
    capturing_ = false;
    capture_ = {};
    DeliverRelease(target, mbLeft, TShiftState(ssCancelled), QPoint(-1, -1));
}

void TMouseRouter::Forget(const TGraphicControl& control) {
    if (capturing_ && capture_.Control == &control) {
        capturing_ = false;
        capture_ = {};
    }
}

// Each handler is copied before it runs: it may replace itself while running.
void TMouseRouter::DeliverPress(const TTarget& target, TMouseButton button, TShiftState shift,
                                QPoint at) {
    TObject* sender = target.Control ? static_cast<TObject*>(target.Control) : &form_;
    const TMouseEvent handler = target.Control ? target.Control->OnMouseDown : form_.OnMouseDown;
    if (handler) {
        RunHandler([&] { handler(sender, button, shift, at.x(), at.y()); });
    }
}

void TMouseRouter::DeliverMove(const TTarget& target, TShiftState shift, QPoint at) {
    TObject* sender = target.Control ? static_cast<TObject*>(target.Control) : &form_;
    const TMouseMoveEvent handler =
        target.Control ? target.Control->OnMouseMove : form_.OnMouseMove;
    if (handler) {
        RunHandler([&] { handler(sender, shift, at.x(), at.y()); });
    }
}

void TMouseRouter::DeliverRelease(const TTarget& target, TMouseButton button, TShiftState shift,
                                  QPoint at) {
    TObject* sender = target.Control ? static_cast<TObject*>(target.Control) : &form_;
    const TMouseEvent handler = target.Control ? target.Control->OnMouseUp : form_.OnMouseUp;
    if (handler) {
        RunHandler([&] { handler(sender, button, shift, at.x(), at.y()); });
    }
}
