#include "platform/DragHandOver.h"

#include "platform/X11WindowSystem.h"

#include <QGuiApplication>
#include <QWindow>

TDragMover TDragHandOver::Mover(bool movesRefused) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return TDragMover::Compositor;
    }
    if (movesRefused) {
        return TDragMover::WindowManager;
    }
    if (!xwayland_) {
        xwayland_ = X11ServerIsXWayland();
    }
    return *xwayland_ ? TDragMover::WindowManager : TDragMover::Program;
}

bool TDragHandOver::Begin(QWindow& window, QPoint pressGlobal, bool movesRefused) {
    switch (Mover(movesRefused)) {
    case TDragMover::Compositor:
        return window.startSystemMove();
    case TDragMover::WindowManager:
        // The request starts from the press itself: Qt's own would start from the last pointer
        // position, measured from where Qt believes the window is, which lags behind a window
        // manager's moves.
        return X11WindowManagerMove(window, pressGlobal);
    case TDragMover::Program:
        break;
    }
    return false;
}
