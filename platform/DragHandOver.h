#pragma once

#include <QPoint>
#include <optional>

class QWindow;

// Who moves the window while the left button drags it.
enum class TDragMover {
    Program,       // the program follows the pointer with moves of its own
    WindowManager, // the X11 window manager, asked by _NET_WM_MOVERESIZE
    Compositor,    // the Wayland compositor, asked through Qt
};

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
class TDragHandOver {
public:
    // The left button went down at `pressGlobal` (the press's own screen position, in the window
    // system's pixels) and begins a drag of `window`. `movesRefused`: the window system has been
    // seen to ignore the program's moves. Returns whether the window system took the drag; if not,
    // the program moves the window.
    bool Begin(QWindow& window, QPoint pressGlobal, bool movesRefused);

private:
    TDragMover Mover(bool movesRefused);

    std::optional<bool> xwayland_; // asked of the X server once
};
