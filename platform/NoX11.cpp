// The window system's side of the layer where there is no X server (Windows): the window
// manager carries out the program's own moves at once, so the program drags its window itself,
// and it redraws a live window's frame whenever the window's style changes.
#include "platform/SystemMove.h"
#include "platform/X11WindowManager.h"

bool TSystemMove::UnderXWayland() {
    return false;
}

bool TSystemMove::Begin(QWindow&, QPoint) {
    return false;
}

bool X11WindowManagerKeepsFrames() {
    return false;
}
