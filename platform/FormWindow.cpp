#include "platform/FormWindow.h"

#include "platform/Form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TFormWindow::TFormWindow(TForm& form) : QWidget(nullptr), form_(form) {
    // Every pixel is painted by the form, so Qt need not clear anything first: no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves reach the form (and its controls) with no button held, too.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool TFormWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked) {
        form_.WindowBlocked();
    }
    return QWidget::event(event);
}

void TFormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_.PaintClient(painter, event->rect());
}

void TFormWindow::mousePressEvent(QMouseEvent* event) {
    form_.MouseEvent(*event);
}

void TFormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    form_.MouseEvent(*event);
}

void TFormWindow::mouseMoveEvent(QMouseEvent* event) {
    form_.MouseEvent(*event);
}

void TFormWindow::mouseReleaseEvent(QMouseEvent* event) {
    form_.MouseEvent(*event);
}

void TFormWindow::keyPressEvent(QKeyEvent* event) {
    if (!form_.KeyPressed(*event)) {
        QWidget::keyPressEvent(event);
    }
}

void TFormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    form_.WindowResized(width(), height());
}

void TFormWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    form_.WindowClosed();
}
