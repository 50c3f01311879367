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
    if (EnterKeyOf(*event) == TEnterKey::WithModifier) {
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
