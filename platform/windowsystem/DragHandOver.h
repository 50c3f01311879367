#pragma once

#include "platform/windowsystem/WindowSystem.h"

#include <QPoint>

class QWindow;
class TWindowPlacement;

// Decides, at the press that begins a drag, who moves the window, and hands the drag over.
//
// A native Wayland window has no position a program can set: the compositor moves it. Under
// X11 the program moves the window itself, except where it cannot:
// - weston's XWayland ignores moves of a mapped window, which shows at the first press after
//   one (TWindowPlacement::MovesRefused);
// - under any compositor's XWayland the program cannot follow the pointer: the X server takes
//   a move at once, while the compositor still draws the window at its old place until its
//   next frame. XWayland measures each pointer event from where the window is drawn and adds
//   the X window's new corner for the screen position, so until the move is drawn both
//   positions are off by that move, and a drag that follows them feeds each move into the
//   next. Only the compositor knows where it draws the window.
// There the X11 window manager moves the window with the pointer.
//
// The window manager moves the window by the pointer's way from the point the request names,
// and a compositor may take the request only while the pointer is near that point: mutter
// (from 45 on) looks for a pointer that holds the button within 64 pixels of it and otherwise
// drops the request without a word. By the time the request arrives, a quick hand may have
// taken the pointer further from the press. So the request names where the pointer is as it
// goes out, and the program first moves the window itself by the pointer's way since the
// press, so that the window manager moves it on from there. Until the window system has moved
// the window, the X server's pointer position is true.
class TDragHandOver {
public:
    explicit TDragHandOver(const TWindowSystem& windowSystem) : windowSystem_(windowSystem) {}

    // The left button went down at `pressGlobal` (the press's own screen position, in the window
    // system's pixels) and begins a drag of `window`, whose placement is `placement`. Returns
    // whether the window system took the drag; if not, the program moves the window.
    bool Begin(QWindow& window, TWindowPlacement& placement, QPoint pressGlobal);

private:
    TDragMover Mover(bool movesRefused) const;
    // Asks the X11 window manager to take the drag pressed at `press` from where the pointer is
    // now.
    static bool AskWindowManager(QWindow& window, TWindowPlacement& placement, QPoint press);

    const TWindowSystem& windowSystem_;
};
