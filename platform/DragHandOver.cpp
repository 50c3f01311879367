#include "platform/DragHandOver.h"

#include "platform/WindowPlacement.h"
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

bool TDragHandOver::Begin(QWindow& window, TWindowPlacement& placement, QPoint pressGlobal) {
    switch (Mover(placement.MovesRefused())) {
    case TDragMover::Compositor:
        return window.startSystemMove();
    case TDragMover::WindowManager:
        return AskWindowManager(window, placement, pressGlobal);
    case TDragMover::Program:
        break;
    }
    return false;
}

bool TDragHandOver::AskWindowManager(QWindow& window, TWindowPlacement& placement, QPoint press) {
    // Measured from the press itself, not from Qt's last pointer position: that is measured
    // from where Qt believes the window is, which lags behind a window manager's moves. A
    // window system that ignores the program's moves (weston's XWayland) takes the drag from
    // its own press, wherever the request says it began.
    QPoint from = press;
    if (!placement.MovesRefused()) {
        from = X11PointerPosition().value_or(press);
    }
    if (from != press) {
        placement.CatchUpWithPress(from - press);
    }
    return X11WindowManagerMove(window, from);
}
