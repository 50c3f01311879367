/*
 * Gives a drawn control the keyboard focus, key presses and an accessible object by way of a child
 * widget. Qt delivers key and focus events here, and they are passed on to the
 * TControlWidgetEvents given at construction. That object is held by reference, so it must live as
 * long as events can arrive.
 */
#include "platform/ControlWidget.h"

#include "platform/QtConvert.h"

#include <QKeyEvent>

namespace {

// Qt tells the main Enter key from the keypad's; both become vkReturn. A key that maps to vkNone
// is not offered to the control at all.
TVirtualKey VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vkReturn;
    case Qt::Key_Space:
        return vkSpace;
    case Qt::Key_End:
        return vkEnd;
    case Qt::Key_Home:
        return vkHome;
    case Qt::Key_Left:
        return vkLeft;
    case Qt::Key_Up:
        return vkUp;
    case Qt::Key_Right:
        return vkRight;
    case Qt::Key_Down:
        return vkDown;
    default:
        return vkNone;
    }
}

} // namespace

// The widget starts outside the Tab order; SetTabStop(true) brings it in.
TControlWidget::TControlWidget(TControlWidgetEvents& events, QWidget& surface)
    : QWidget(&surface), events_(events) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TControlWidget::SetTabStop(bool tabStop) {
    setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
}

// The cast gives null for a null object as well as for one of another class, so both end at the
// null return.
QAccessibleInterface* TControlWidget::AccessibleFor(QObject* object) {
    auto* standIn = dynamic_cast<TControlWidget*>(object);
    if (standIn != nullptr && standIn->makeAccessible_) {
        return standIn->makeAccessible_();
    }
    return nullptr;
}

void TControlWidget::keyPressEvent(QKeyEvent* event) {
    const TVirtualKey key = VirtualKeyOf(event->key());
    if (key != vkNone && events_.ControlKeyDown(key, ToShiftState(event->modifiers()))) {
        event->accept();
        return;
    }
    // Not taken: the window has it next, where Enter clicks the default button.
    event->ignore();
}

// Qt's own handlers would repaint the whole control; the control repaints its focus mark alone.
void TControlWidget::focusInEvent(QFocusEvent* /*event*/) {
    events_.ControlFocusChanged(true);
}

void TControlWidget::focusOutEvent(QFocusEvent* /*event*/) {
    events_.ControlFocusChanged(false);
}
