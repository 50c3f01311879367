#include "platform/windowsystem/DragHandOver.h"

#include "platform/windowsystem/WindowPlacement.h"
#include "platform/windowsystem/X11WindowSystem.h"

#include <QWindow>

TDragMover TDragHandOver::Mover(bool movesRefused) const {
    // A window system that ignores the program's moves leaves the drag to its window manager,
    // where there is one to ask.
    if (windowSystem_.Drag == TDragMover::Program && movesRefused && windowSystem_.X11Requests) {
        return TDragMover::WindowManager;
    }
    return windowSystem_.Drag;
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
