/*
 * Passes what Qt reports about the form's window to TWindowEvents and leaves the painting to
 * TClientSurface. Mouse events end with the form, while resize and close events, and keys it does
 * not take, also reach QWidget. Both collaborators are held by reference and must outlive the
 * window.
 */
#include "platform/FormWindow.h"

#include "platform/ClientSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TFormWindow::TFormWindow(TWindowEvents& events, const TClientSurface& client)
    : QWidget(nullptr), events_(events), client_(client) {
    // Every pixel is painted by the form, so Qt need not clear anything first: no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves reach the form (and its controls) with no button held, too.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool TFormWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowBlocked) {
        events_.WindowBlocked();
    } else if (event->type() == QEvent::WindowUnblocked) {
        events_.WindowUnblocked();
    } else if (event->type() == QEvent::ScreenChangeInternal) {
        events_.WindowScreenChanged();
    }
    // The base class gets every event, noted above or not: it is what calls the handlers below.
    return QWidget::event(event);
}

void TFormWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    client_.Paint(painter, event->rect());
}

void TFormWindow::mousePressEvent(QMouseEvent* event) {
    events_.MouseEvent(*event);
}

// Qt sends this in place of the second press of a double click; without it, quick clicking would
// lose presses.
void TFormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    events_.MouseEvent(*event);
}

void TFormWindow::mouseMoveEvent(QMouseEvent* event) {
    events_.MouseEvent(*event);
}

void TFormWindow::mouseReleaseEvent(QMouseEvent* event) {
    events_.MouseEvent(*event);
}

void TFormWindow::keyPressEvent(QKeyEvent* event) {
    if (!events_.KeyPressed(*event)) {
        QWidget::keyPressEvent(event);
    }
}

void TFormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    events_.WindowResized(width(), height());
}

void TFormWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    events_.WindowClosed();
}
