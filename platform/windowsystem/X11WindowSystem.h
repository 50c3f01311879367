#pragma once

#include <QMargins>
#include <QPoint>
#include <optional>

class QWindow;

// What the layer learns from, and asks of, an X11 window system itself, where Qt offers no way.
// XcbConnection.cpp, X11Move.cpp and X11FrameExtents.cpp speak to the X server for it; a build
// for a window system without X11 compiles its own answers instead: no XWayland, no window
// manager's move, and every change of frame taken on the shown window. They are asked only where
// the window system's description allows X11 requests (TWindowSystem::X11Requests), except
// X11ServerIsXWayland, which helps make that description.

// Whether the program's X server is an XWayland, as the server itself says.
bool X11ServerIsXWayland();

// The left button is held with the pointer at `from` (in the X server's pixels), the point of
// `window` pressed there: the X11 window manager moves `window` from there on with the pointer
// until the release (_NET_WM_MOVERESIZE), that point staying under the pointer. Returns whether
// the request went out.
bool X11WindowManagerMove(QWindow& window, QPoint from);

// Whether the X11 window manager builds a window's frame only when the window is mapped: it
// does not publish _NET_FRAME_EXTENTS, and so says nothing of a frame changed afterwards
// (weston's XWayland keeps the framed size, with a band where the title bar was).
bool X11FramesOnlyWhenMapped();

// Where the pointer is now, in the X server's pixels. Qt hands on a pointer position measured in
// the logical pixels of the screen that holds it, rounded: on a screen of scale 2, to even pixels.
std::optional<QPoint> X11PointerPosition();

// The frame the X11 window manager says it puts around `window` (_NET_FRAME_EXTENTS), in the X
// server's pixels: Qt's own margins are in the window's logical pixels, rounded.
std::optional<QMargins> X11FrameExtents(const QWindow& window);
