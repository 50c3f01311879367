// The X11 window system's answers where there is no X server (Windows): the window manager
// carries out the program's own moves at once, so the program drags its window itself, and it
// redraws a live window's frame whenever the window's style changes.
#include "platform/windowsystem/X11WindowSystem.h"

bool X11ServerIsXWayland() {
    return false;
}

bool X11WindowManagerMove(QWindow&, QPoint) {
    return false;
}

bool X11FramesOnlyWhenMapped() {
    return false;
}

std::optional<QPoint> X11PointerPosition() {
    return std::nullopt;
}

std::optional<QMargins> X11FrameExtents(const QWindow&) {
    return std::nullopt;
}
