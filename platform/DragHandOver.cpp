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
    press_.reset();
    switch (Mover(placement.MovesRefused())) {
    case TDragMover::Compositor:
        return window.startSystemMove();
    case TDragMover::WindowManager:
        // Measured from the press itself, not from Qt's last pointer position: that is measured
        // from where Qt believes the window is, which lags behind a window manager's moves.
        press_ = pressGlobal;
        caughtUp_ = false;
        return AskWindowManager(window, placement, X11PointerPosition().value_or(pressGlobal));
    case TDragMover::Program:
        break;
    }
    return false;
}

void TDragHandOver::PointerMoved(QWindow& window, TWindowPlacement& placement, QPoint global) {
    if (press_ && !caughtUp_ && global != *press_) {
        AskWindowManager(window, placement, global);
    }
}

bool TDragHandOver::AskWindowManager(QWindow& window, TWindowPlacement& placement, QPoint from) {
    // A window system that ignores the program's moves (weston's XWayland) takes the drag from
    // its own press, wherever the request says it began.
    if (placement.MovesRefused()) {
        from = *press_;
    }
    if (from != *press_) {
        placement.CatchUpWithPress(from - *press_);
        caughtUp_ = true;
    }
    return X11WindowManagerMove(window, from);
}
