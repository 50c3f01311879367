#pragma once

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// What the layer asks the X server itself, where Qt offers no way: the connection Qt opened,
// atoms, the root window, and replies that free themselves.

template <typename Reply> using TXcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Qt's connection to the X server; null off X11. Qt's offscreen platform may hold an X connection
// too, for OpenGL, with no window manager behind its windows: the window system's description
// (TWindowSystem::X11Requests) says whether the X server is the program's window system.
xcb_connection_t* XcbConnection();
// The atom of that name; XCB_ATOM_NONE if the server does not know it and `onlyIfExists`.
xcb_atom_t XcbAtom(xcb_connection_t& connection, const char* name, bool onlyIfExists);
// The root window of the first screen; XCB_WINDOW_NONE if the server names no screen.
xcb_window_t XcbRootWindow(xcb_connection_t& connection);
