/*
 * Reaches the X server over the connection Qt already holds, which stays Qt's and must not be
 * closed by callers; it is null when Qt runs on another platform.
 */
#include "platform/windowsystem/XcbConnection.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstring>

xcb_connection_t* XcbConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t XcbAtom(xcb_connection_t& connection, const char* name, bool onlyIfExists) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        &connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const TXcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(&connection, cookie, nullptr), &std::free);
    // A failed request and a name not yet interned both end as XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t XcbRootWindow(xcb_connection_t& connection) {
    // Takes the first screen the server lists, whichever one the connection prefers.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(&connection)).data;
    return screen != nullptr ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}
