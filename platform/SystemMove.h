#pragma once

#include <QPoint>
#include <optional>

class QWindow;

// Hands a drag of the left button to the X11 window manager (_NET_WM_MOVERESIZE), which then
// moves the window with the pointer until the release.
//
// Under a Wayland compositor's XWayland the program cannot drag its window itself: the X server
// takes a move at once, while the compositor still draws the window at its old place until its
// next frame. XWayland measures each pointer event from where the window is drawn and adds the
// X window's new corner for the screen position, so until the move is drawn both positions are
// off by that move, and a drag that follows them feeds each move into the next. Only the
// compositor knows where it draws the window, so there it moves the window.
class TSystemMove {
public:
    // Whether the program's X server is an XWayland, as the server itself says. Asked once;
    // false off X11.
    bool UnderXWayland();
    // The left button went down at `pressGlobal` (the press's screen position, right at the
    // press, unlike any later pointer position): the window manager moves `window` from there
    // on, the pressed point staying under the pointer. Returns whether the request went out
    // (false off X11).
    static bool Begin(QWindow& window, QPoint pressGlobal);

private:
    std::optional<bool> xwayland_;
};
