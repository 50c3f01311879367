#include "platform/PointerInput.h"

#include "platform/QtConvert.h"
#include "platform/WindowPlacement.h"

#include <QMouseEvent>
#include <QtMath>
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

QPoint TPointerInput::ClientPosition(const QMouseEvent& event) const {
    // Qt's local position refers to where the window was before the window manager applied
    // the program's latest moves; the pointer's screen position does not lag.
    const QPointF position = placement_.ClientPosition(event.globalPosition());
    return QPoint(qFloor(position.x()), qFloor(position.y()));
}

void TPointerInput::MouseEvent(QMouseEvent& event) {
    event.accept();
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
        placement_.Pressed(event.globalPosition(), event.position());
        pressedAt_ = event.globalPosition().toPoint();
    }
    const QPoint at = ClientPosition(event);
    const TShiftState shift = ShiftOf(event);
    const bool leftHeld = event.buttons() & Qt::LeftButton;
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
        router_.Press(*button, shift, at);
        break;
    case QEvent::MouseMove:
        if (router_.Capturing() && !leftHeld) {
            router_.CancelCapture();
        }
        router_.Move(shift, at);
        break;
    case QEvent::MouseButtonRelease:
        if (!button) {
            return;
        }
        if (router_.Capturing() && *button != mbLeft && !leftHeld) {
            router_.CancelCapture();
        }
        router_.Release(*button, shift, at);
        break;
    default:
        break;
    }
}
