#include "platform/PointerInput.h"

#include "platform/QtConvert.h"
#include "platform/windowsystem/ScreenPixels.h"
#include "platform/windowsystem/WindowPlacement.h"

#include <QMouseEvent>
#include <QtMath>
#include <cmath>
#include <optional>

namespace {

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

TShiftState ShiftOf(const QMouseEvent& event) {
    const Qt::MouseButtons buttons = event.buttons();
    std::uint32_t flags = ToShiftState(event.modifiers()).Flags();
    const auto add = [&flags](bool held, TShiftStateFlag flag) {
        if (held) {
            flags |= flag;
        }
    };
    add(buttons & Qt::LeftButton, ssLeft);
    add(buttons & Qt::RightButton, ssRight);
    add(buttons & Qt::MiddleButton, ssMiddle);
    add(event.type() == QEvent::MouseButtonDblClick, ssDouble);
    return TShiftState(flags);
}

} // namespace

QPointF TPointerInput::NativePosition(const QMouseEvent& event) {
    const QPointF native = NativeFromGlobal(event.globalPosition());
    const qreal scale = LargestScale();
    if (scale == 1) {
        return native;
    }
    // On a scaled monitor Qt rounds the pointer's position to its logical pixels: the window
    // system is asked where the pointer is to the pixel. Its answer is now, the event may be
    // older: the answer counts only where it lies within Qt's rounding of the event's position.
    const std::optional<QPoint> now = NativePointerNow();
    const qreal rounding = scale / 2;
    if (now && std::abs(now->x() - native.x()) <= rounding &&
        std::abs(now->y() - native.y()) <= rounding) {
        return *now;
    }
    return native;
}

void TPointerInput::MouseEvent(QMouseEvent& event) {
    event.accept();
    const QPointF native = NativePosition(event);
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
        placement_.Pressed(event.globalPosition(), event.position());
        pressedAt_ = native.toPoint();
    }
    const bool leftHeld = event.buttons() & Qt::LeftButton;
    if (event.type() == QEvent::MouseMove && router_.Capturing() && leftHeld &&
        placement_.MovedSincePress()) {
        // A drag by the program: the window is on the monitor that holds the pointer.
        placement_.FollowPointer(native);
    }
    const QPointF at = placement_.ClientPosition(native, event.position());
    const QPoint client(qFloor(at.x()), qFloor(at.y()));
    const TShiftState shift = ShiftOf(event);
    const std::optional<TMouseButton> button = ButtonOf(event.button());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!button) {
            return;
        }
        // A new left press, or any event without the left button, while a capture is on: the
        // left release happened where we could not see it.
        if (router_.Capturing() && (*button == mbLeft || !leftHeld)) {
            router_.CancelCapture();
        }
        router_.Press(*button, shift, client);
        break;
    case QEvent::MouseMove:
        if (router_.Capturing() && !leftHeld) {
            router_.CancelCapture();
        }
        router_.Move(shift, client);
        break;
    case QEvent::MouseButtonRelease:
        if (!button) {
            return;
        }
        if (router_.Capturing() && *button != mbLeft && !leftHeld) {
            router_.CancelCapture();
        }
        router_.Release(*button, shift, client);
        break;
    default:
        break;
    }
    if (!router_.Capturing()) {
        placement_.DragEnded();
    }
}

void TPointerInput::Click(QPoint client) {
    if (blocked_) {
        return;
    }
    // A new left press while a capture is on: its left release happened where we could not see
    // it, as with the mouse's.
    router_.CancelCapture();
    router_.Click(client);
    placement_.DragEnded();
}

void TPointerInput::Blocked(bool blocked) {
    blocked_ = blocked;
    if (blocked) {
        router_.CancelCapture();
        placement_.DragEnded();
    }
}
