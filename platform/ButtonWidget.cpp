#include "platform/ButtonWidget.h"

#include "platform/FocusChain.h"

#include <QKeyEvent>
#include <QMouseEvent>

TButtonWidget::TButtonWidget(TFocusChain& chain, QWidget* parent)
    : QPushButton(parent), chain_(chain) {
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TButtonWidget::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    event->accept();
}

void TButtonWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QPushButton::mouseDoubleClickEvent(event);
    event->accept();
}

void TButtonWidget::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    event->accept();
}

void TButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    event->accept();
}

void TButtonWidget::keyPressEvent(QKeyEvent* event) {
    // Enter clicks only when pressed alone; with Shift, Ctrl or Alt it does nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButtonWidget::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    chain_.UpdateDefaultBorder();
}

void TButtonWidget::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    chain_.UpdateDefaultBorder();
}
