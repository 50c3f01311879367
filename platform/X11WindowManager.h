#pragma once

// Whether the X11 window manager builds a window's frame only when the window is mapped and
// never says what frame it has afterwards: it does not list _NET_FRAME_EXTENTS among what it
// supports (weston's XWayland). False where there is no X server.
bool X11WindowManagerKeepsFrames();
